/*
 * Plays the pointer steps and the connection check against the running engine. addDragSteps makes
 * one DragSteps object and registers five functions that share it, which is how the pointer's
 * place and pressed state carry over from step to step. A pointer step passes its input to
 * ScriptActions and then runs frames, so the engine has advanced before the step returns.
 * expectConnected runs no frames and reads the links as they stand. The JSON is used untested,
 * relying on the checks registered beside each step.
 */
#include "app/DragSteps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/DragStepSyntax.h"
#include "app/ScriptActions.h"
#include "app/ScriptPlayer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "snapping/SnapSocket.h"

namespace velvane::app {

using nlohmann::json;

namespace {

class DragSteps {
public:
    DragSteps(vv::Engine& engine, ScriptActions* actions) : m_engine(engine), m_actions(actions) {}

    // The place is resolved before anything changes, so a failed press sends no input and leaves
    // the remembered point as it was.
    std::string press(const json& place) {
        if (!m_actions) return "press: no screen or input in this run";
        std::string failure;
        const std::optional<vv::Vector2> point = pointOf(place, "press", failure);
        if (!point) return failure;
        m_actions->pointerDown(*point);
        m_at = *point;
        m_pressed = true;
        frames(1);
        return "";
    }

    std::string move(const json& m) {
        if (!m_actions) return "move: no screen or input in this run";
        // Without an earlier press or move the pointer is taken to be at the screen's centre.
        const vv::Vector2 from = m_at.value_or(m_actions->screenSize() * 0.5f);
        std::string failure;
        // The target is fixed before the first frame runs, so objects or a camera that move
        // meanwhile do not bend the path.
        std::optional<vv::Vector2> to;
        if (m.contains("to")) {
            to = pointOf(m["to"], "move", failure);
        } else if (const std::optional<vv::Vector2> by = screenVector(m["by"][0], m["by"][1], failure)) {
            // The vector is added to the pointer's place, not to A's, so an object grabbed off its
            // centre keeps that offset. With the pointer at (100, 100), A at (300, 200) and B at
            // (350, 260), the move ends at (150, 160).
            to = from + *by;
        }
        if (!to) return failure;
        // The duration is rounded to whole frames. At least one is kept, so a move without
        // "seconds" still sends its pointer move and jumps to the target in one frame.
        const int steps = std::max(1, static_cast<int>(std::lround(m.value("seconds", 0.0) / ScriptPlayer::kFrameSeconds)));
        for (int i = 1; i <= steps; ++i) {
            // Counting from 1 makes the first frame move already and the last land on the target:
            // four steps use 0.25, 0.5, 0.75 and 1.
            m_actions->pointerMove(vv::lerp(from, *to, static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        m_at = *to;
        return "";
    }

    std::string release() {
        if (!m_actions) return "release: no screen or input in this run";
        if (!m_pressed || !m_at) return "release: nothing is pressed";
        // The release happens where the pointer was left. m_at is kept, so a later move starts
        // hovering from there.
        m_actions->pointerUp(*m_at);
        m_pressed = false;
        frames(1);
        return "";
    }

    std::string scroll(const json& notches) {
        if (!m_actions) return "scroll: no screen or input in this run";
        m_actions->scroll(notches.get<float>());
        frames(1);
        return "";
    }

    // Holds only when the link is seen from both ends. It needs no ScriptActions, so it also works
    // in a run without screen or input.
    std::string expectConnected(const json& c) const {
        const std::string path = c["socket"];
        std::string failure;
        const snapping::SnapSocket* socket = socketAt(path, failure);
        if (!socket) return failure;
        const snapping::SnapSocket* partner = socket->socketConnectedTo.get();
        const std::string seen = partner ? partner->gameObject().path() : "nothing";
        // The null case has to be settled before "to" is converted to a string, because that
        // conversion throws on null.
        if (c["to"].is_null())
            return partner ? "expect_connected: " + path + " is connected to " + seen + ", expected free" : "";
        const std::string wanted = c["to"];
        const snapping::SnapSocket* other = socketAt(wanted, failure);
        if (!other) return failure;
        if (partner != other) return "expect_connected: " + path + " is connected to " + seen + ", expected " + wanted;
        // Each socket stores its own link, so a join or split that updated only one side shows up
        // here.
        if (other->socketConnectedTo.get() != socket)
            return "expect_connected: " + wanted + " does not link back to " + path;
        return "";
    }

private:
    // Every frame gets the same fixed time step, so a step's simulated length does not depend on
    // the machine's speed.
    void frames(int count) { m_engine.runFrames(count, ScriptPlayer::kFrameSeconds); }

    // Gives a place in pixels: [0.5, 0.25] on a 1280x720 screen is (640, 180). When it returns
    // nothing, failure holds the message, opened with the step's name. m_actions must not be null
    // here; the callers test it first.
    std::optional<vv::Vector2> pointOf(const json& place, const char* step, std::string& failure) {
        if (place.is_array()) {
            const vv::Vector2 size = m_actions->screenSize();
            return vv::Vector2{place[0].get<float>() * size.x, place[1].get<float>() * size.y};
        }
        const std::string path = place;
        vv::GameObject* object = m_engine.find(path);
        if (!object) {
            failure = std::string(step) + ": no active object at " + path;
            return std::nullopt;
        }
        std::optional<vv::Vector2> point = m_actions->screenPointOf(*object);
        if (!point) failure = std::string(step) + ": " + path + " is neither a UI element nor a collider on screen";
        return point;
    }

    // The on-screen vector from a's world position to b's, through the main camera.
    std::optional<vv::Vector2> screenVector(const std::string& a, const std::string& b, std::string& failure) const {
        const vv::Camera* camera = vv::Camera::main();
        if (!camera) {
            failure = "move: no main camera";
            return std::nullopt;
        }
        vv::Vector3 points[2];
        for (int i = 0; i < 2; ++i) {
            const std::string& path = i == 0 ? a : b;
            const vv::GameObject* object = m_engine.find(path);
            if (!object) {
                failure = "move: no active object at " + path;
                return std::nullopt;
            }
            points[i] = camera->worldToScreenPoint(object->transform().position());
            // A depth of zero or less has no usable screen position, and a vector built from it
            // could point the wrong way.
            if (points[i].z <= 0) {
                failure = "move: " + path + " is behind the camera";
                return std::nullopt;
            }
        }
        return vv::Vector2{points[1].x - points[0].x, points[1].y - points[0].y};
    }

    // Returns null with failure filled in, whether the object is missing or has no socket. The
    // pointer is borrowed from the object and is not kept beyond the check.
    const snapping::SnapSocket* socketAt(const std::string& path, std::string& failure) const {
        const vv::GameObject* object = m_engine.find(path);
        const snapping::SnapSocket* socket = object ? object->getComponent<snapping::SnapSocket>() : nullptr;
        if (!socket) failure = "expect_connected: no active socket at " + path;
        return socket;
    }

    // Held by reference, so the engine has to outlive the steps registered with the player.
    vv::Engine& m_engine;
    ScriptActions* m_actions;
    // Empty until the first press or move succeeds.
    std::optional<vv::Vector2> m_at;
    bool m_pressed = false;
};

} // namespace

// Each registered function holds a share of the same DragSteps, which therefore lives as long as
// any of them does. A separate object per step would lose the pointer between a press and its
// move.
void addDragSteps(ScriptPlayer& player, vv::Engine& engine, ScriptActions* actions) {
    auto steps = std::make_shared<DragSteps>(engine, actions);
    // at() throws for a name missing from the table, so a step cannot be registered here without
    // its check.
    const auto& checks = dragStepChecks();
    player.addStep("press", [steps](const json& a) { return steps->press(a); }, checks.at("press"));
    player.addStep("move", [steps](const json& a) { return steps->move(a); }, checks.at("move"));
    player.addStep("release", [steps](const json&) { return steps->release(); }, checks.at("release"));
    player.addStep("scroll", [steps](const json& a) { return steps->scroll(a); }, checks.at("scroll"));
    player.addStep(
        "expect_connected", [steps](const json& a) { return steps->expectConnected(a); }, checks.at("expect_connected"));
}

} // namespace velvane::app
