/*
 * Plays the game at random from a seed: a checked argument becomes a Monkey, whose loop picks an
 * action, names it for the crash note, sends it through ScriptActions and runs engine frames until
 * it is over. Simulated time is a frame count that frames() alone moves on, and the loop stops by
 * it. The choices come from one random stream, so what a seed plays depends on the number and
 * order of the draws as well as on the game. After each action the active scene and the popups are
 * looked at, and a summary line closes the run.
 */
#include "app/MonkeyPlayer.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CrashNote.h"
#include "app/ScriptActions.h"
#include "app/ScriptPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Key.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiQueries.h"

namespace velvane::app {

using nlohmann::json;

namespace {

constexpr double kFrameSeconds = ScriptPlayer::kFrameSeconds;
constexpr int kFramesPerDrawing = 120;
// Seven days, 604800 s. The refusal in validateMonkeyStep says "a week" in words, so the two
// change together.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;
constexpr int kRepressOdds = 8;

// What players type, and what no keyboard should but a paste might: accents, Cyrillic, emoji,
// combining marks, broken UTF-8, control characters, format strings, a long line.
const std::string kTexts[] = {"a",
                              "Velvane",
                              "Аня",
                              "12345",
                              " ",
                              "\xF0\x9F\x99\x82\xF0\x9F\x9A\xB2",
                              "e\xCC\x81",
                              "\xFF\xFE",
                              "\xD0",
                              "\xE2\x82",
                              std::string("nul\0byte", 8),
                              "\t\r\n",
                              "%s%n%d",
                              "'); DROP TABLE prefs;--",
                              std::string(300, 'W'),
                              "Привет, мир!"};

// Counts scene loads while the monkey plays.
struct SceneLoads : vv::EngineSystem {
    int count = 0;
    void sceneLoaded(vv::Engine&) override { ++count; }
};

std::string seconds1(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Rounds to whole pixels for the log only; the input gets the unrounded point, so a run is
// repeated by its seed and not from the logged points.
std::string pointText(vv::Vector2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// One run, alive around a single play(). The engine knows m_loads from the constructor on, so the
// destructor has to take it out again, and copying is barred because a copy's counter would never
// have been added.
class Monkey {
public:
    // Reads seconds and seed unchecked, so the argument must have passed validateMonkeyStep. The
    // length is rounded to whole frames: at 60 frames a second 600 s gives 36000, and 0.001 s
    // gives 0, a run without actions.
    Monkey(vv::Engine& engine, ScriptActions& actions, const json& argument)
        : m_engine(engine), m_actions(actions), m_seed(argument["seed"].get<unsigned long long>()),
          m_random(m_seed), m_trace(argument.value("trace", false)), m_draw(argument.value("draw", true)),
          m_frameLimit(static_cast<long long>(std::lround(argument["seconds"].get<double>() / kFrameSeconds))) {
        m_engine.addSystem(m_loads);
    }
    // Clears the note so that a later death in this process is not put down to the monkey's last
    // action.
    ~Monkey() {
        crashnote::clear();
        m_engine.removeSystem(m_loads);
    }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // The first look() logs the starting scene at action 0. Later ones run before m_action rises,
    // so a new scene carries the number of the action that led to it. The limit is tested between
    // actions only: the last one runs to its end and may pass it.
    void play() {
        look();
        for (; m_frames < m_frameLimit; ++m_action) {
            act();
            look();
        }
        vv::log::info("monkey: seed " + std::to_string(m_seed) + ", " + seconds1(elapsed()) + ", " +
                      std::to_string(m_action) + " actions (" + std::to_string(m_onControls) + " on controls), " +
                      std::to_string(m_scenes.size()) + " scenes, " + std::to_string(m_loads.count) + " loads, " +
                      std::to_string(m_popups.size()) + " popups");
    }

private:
    // Holds a bare pointer, so a list of these serves only the action it was gathered for.
    struct Control {
        vv::GameObject* object;
        vv::Vector2 point;
    };

    double elapsed() const { return static_cast<double>(m_frames) * kFrameSeconds; }
    bool chance(float p) { return m_random.value() < p; }
    // A random length in whole frames, at least 1, so a press or a slide built on it spans a
    // frame. At 60 frames a second 0.05 s is 3 frames.
    int framesFor(float minSeconds, float maxSeconds) {
        return std::max(1, static_cast<int>(std::lround(m_random.range(minSeconds, maxSeconds) / kFrameSeconds)));
    }

    // Names the action about to run: the crash note, and the log when tracing.
    void begin(const std::string& what) {
        const std::string where = " in " + m_engine.activeScene().name() + " at " + seconds1(elapsed());
        // Set before the action's input goes out, as nothing can be noted once the process is
        // dying.
        crashnote::set("monkey: died at action " + std::to_string(m_action) + " of seed " + std::to_string(m_seed) + ": " +
                       what + where);
        if (m_trace) vv::log::info("monkey: action " + std::to_string(m_action) + ": " + what + where);
    }

    // Headless runs draw only on request: one frame in kFramesPerDrawing is drawn as well, so
    // the UI's drawing meets what the monkey did.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_engine.runFrame(kFrameSeconds);
            // The increment stands first in the condition so that frames count with drawing off
            // too; play() ends by this count.
            if (++m_frames % kFramesPerDrawing == 0 && m_draw)
                if (vv::RenderSystem* render = vv::RenderSystem::current()) render->drawFrame();
        }
    }

    vv::Vector2 randomPoint() {
        const vv::Vector2 size = m_actions.screenSize();
        // A braced list is evaluated left to right, so x is drawn before y whatever the compiler,
        // and a seed keeps its points.
        return {m_random.range(0.0f, size.x), m_random.range(0.0f, size.y)};
    }
    vv::Vector2 near(vv::Vector2 p, float reach) {
        const vv::Vector2 size = m_actions.screenSize();
        return {std::clamp(p.x + m_random.range(-reach, reach), 0.0f, size.x),
                std::clamp(p.y + m_random.range(-reach, reach), 0.0f, size.y)};
    }

    // The frames between down and up let the game see the pointer held; the one after the release
    // lets it act on that before the next action.
    void press(vv::Vector2 at, int heldFrames) {
        m_actions.pointerDown(at);
        frames(heldFrames);
        m_actions.pointerUp(at);
        frames(1);
    }
    // Needs moveFrames of at least 1, which framesFor gives. With 4 the pointer stands at 0.25,
    // 0.5, 0.75 and then 1 of the way, so it is at the end point before the release.
    void slide(vv::Vector2 from, vv::Vector2 to, int moveFrames) {
        m_actions.pointerDown(from);
        frames(1);
        for (int i = 1; i <= moveFrames; ++i) {
            m_actions.pointerMove(vv::lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
            frames(1);
        }
        m_actions.pointerUp(to);
        frames(1);
    }

    // The controls a player could operate now; those the pointer reaches at their point first.
    std::vector<Control> controls() {
        std::vector<Control> reached, covered;
        for (vv::UiControl* control : m_engine.findObjectsOfType<vv::UiControl>()) {
            // Only a Selectable can be switched off here; controls of other kinds go on to the
            // point test.
            if (const auto* s = dynamic_cast<const vv::Selectable*>(control); s && !s->isInteractive()) continue;
            vv::GameObject& object = control->gameObject();
            const auto point = m_actions.screenPointOf(object);
            if (!point) continue;
            (vv::ui::pressReaches(object, *point) ? reached : covered).push_back({&object, *point});
        }
        // Mostly the reached ones. One time in ten, or when nothing is reached, the covered ones
        // are tried instead, if there are some; the result is empty only when both lists are. No
        // chance is drawn when reached is empty, which is part of what a seed replays.
        return reached.empty() || chance(0.1f) ? covered.empty() ? reached : covered : reached;
    }

    // The upper bound of the integer range is exclusive, as the use of the array's size shows. The
    // reference stays good because kTexts lives as long as the program.
    const std::string& randomText() { return kTexts[m_random.range(0, static_cast<int>(std::size(kTexts)))]; }

    void pressKey(const std::string& name, int heldFrames) {
        m_actions.key(name, true);
        frames(heldFrames);
        m_actions.key(name, false);
        frames(1);
    }
    std::string randomKey() { return std::string(vv::keyName(static_cast<vv::Key>(m_random.range(0, vv::kKeyCount)))); }

    void typeInto(vv::GameObject& field) {
        const std::string& text = randomText();
        // Some texts are broken UTF-8, on which dump() throws by default; the replace handler puts
        // a substitute character in the log, while the field still gets the raw bytes.
        begin("type " + json(text).dump(-1, ' ', false, json::error_handler_t::replace) + " into " + field.path());
        // When typing is refused no frame runs, so the action counts but takes no simulated time.
        if (m_actions.typeText(field, text)) frames(1);
    }

    // Sliders and controls that are no Selectable are dragged, up to 400 pixels each way on both
    // axes. Text fields are pressed, then perhaps typed into and sent a key. The rest get a plain
    // press 80 times in 100, a long press 10 times and a press that slides off 10 times.
    void operate(const Control& c) {
        ++m_onControls;
        vv::GameObject& object = *c.object;
        const std::string path = object.path();
        if (object.getComponent<vv::Slider>() || !object.getComponent<vv::Selectable>()) {
            const vv::Vector2 to = near(c.point, 400);
            begin("slide " + path + " from " + pointText(c.point) + " to " + pointText(to));
            slide(c.point, to, framesFor(0.05f, 0.6f));
        } else if (object.getComponent<vv::InputField>()) {
            begin("press " + path);
            press(c.point, 1);
            if (chance(0.7f) && object.activeInHierarchy()) typeInto(object);
            if (chance(0.5f)) {
                const std::string name = chance(0.5f) ? "backspace" : randomKey();
                begin("key " + name + " after typing into " + path);
                pressKey(name, 1);
            }
        } else if (chance(0.8f)) {
            begin("press " + path);
            press(c.point, 1);
        } else if (chance(0.5f)) {
            const int held = framesFor(0.3f, 1.5f);
            begin("long press " + path + " for " + seconds1(held * kFrameSeconds));
            press(c.point, held);
        } else {
            const vv::Vector2 to = randomPoint();
            begin("press " + path + " and slide off to " + pointText(to));
            slide(c.point, to, framesFor(0.05f, 0.4f));
        }
    }

    void act() {
        // One draw picks the kind of action against rising bounds, so each share is the gap
        // between two of them: 0.47 to 0.65 makes a hold 18 in 100, and a roll of 0.5 is one.
        const float roll = m_random.value();
        if (roll < 0.35f) {
            // A control already pressed n times is pressed again one time in n + 1 (at least
            // one in kRepressOdds): new controls first, and a pause button, always on screen,
            // does not stop every ride.
            const std::vector<Control> found = controls();
            if (!found.empty()) {
                const Control& c = found[static_cast<size_t>(m_random.range(0, static_cast<int>(found.size())))];
                int& presses = m_presses[c.object->path()];
                // After 3 presses the draw is from 0 to 3, a chance of one in four; from 7 presses
                // on it stays at one in eight. A path not seen before starts at 0 and is always
                // taken.
                if (m_random.range(0, std::min(presses, kRepressOdds - 1) + 1) == 0) {
                    ++presses;
                    operate(c);
                    return;
                }
            }
        }
        // A roll below 0.35 that found no control, or passed over the one it drew, ends here as a
        // random tap.
        if (roll < 0.47f) {
            const vv::Vector2 at = randomPoint();
            begin("tap " + pointText(at));
            press(at, 1);
        } else if (roll < 0.65f) {
            const vv::Vector2 at = randomPoint();
            const int held = framesFor(0.05f, 3.0f);
            begin("hold " + pointText(at) + " for " + seconds1(held * kFrameSeconds));
            press(at, held);
        } else if (roll < 0.73f) {
            const vv::Vector2 from = randomPoint(), to = randomPoint();
            begin("drag " + pointText(from) + " to " + pointText(to));
            slide(from, to, framesFor(0.05f, 1.0f));
        } else if (roll < 0.83f) {
            const std::string name = randomKey();
            const int held = chance(0.8f) ? 1 : framesFor(0.1f, 1.0f);
            begin("key " + name + " for " + std::to_string(held) + " frames");
            pressKey(name, held);
        } else if (roll < 0.88f) {
            const std::vector<vv::InputField*> fields = m_engine.findObjectsOfType<vv::InputField>();
            if (fields.empty()) {
                begin("type nowhere");
                // With no field to type into, one frame still runs, so the turn moves the clock
                // on.
                frames(1);
            } else {
                typeInto(fields[static_cast<size_t>(m_random.range(0, static_cast<int>(fields.size())))]->gameObject());
            }
        } else {
            const int waited = framesFor(0.1f, 2.5f);
            begin("wait " + seconds1(waited * kFrameSeconds));
            frames(waited);
        }
    }

    // Logs the scenes and popups met for the first time.
    void look() {
        const std::string& scene = m_engine.activeScene().name();
        if (m_scenes.insert(scene).second)
            vv::log::info("monkey: scene " + scene + " at action " + std::to_string(m_action) + ", " + seconds1(elapsed()));
        for (const vv::Popup* popup : m_engine.findObjectsOfType<vv::Popup>()) {
            const std::string path = popup->gameObject().path();
            // Known by path alone, so popups with the same path in two scenes are logged and
            // counted once.
            if (m_popups.insert(path).second)
                vv::log::info("monkey: popup " + path + " at action " + std::to_string(m_action) + ", " +
                              seconds1(elapsed()));
        }
    }

    vv::Engine& m_engine;
    ScriptActions& m_actions;
    unsigned long long m_seed;
    // Built from m_seed, so it must stay declared after it: members are initialised in the order
    // of declaration. An added, dropped or moved draw changes what existing seeds play.
    vv::Random m_random;
    bool m_trace;
    bool m_draw;
    long long m_frameLimit;
    long long m_frames = 0;
    long long m_action = 0;
    long long m_onControls = 0;
    SceneLoads m_loads;
    std::set<std::string> m_scenes;
    std::set<std::string> m_popups;
    // Paths outlast the objects, so a control met again after a scene reload keeps its count.
    std::map<std::string, int> m_presses; // by the control's path
};

} // namespace

std::string validateMonkeyStep(const json& argument) {
    const std::string wanted = "wants {\"seconds\": s, \"seed\": n} and optionally \"trace\" and \"draw\"";
    if (!argument.is_object()) return wanted;
    for (const auto& [key, value] : argument.items())
        if (key != "seconds" && key != "seed" && key != "trace" && key != "draw") return "has an unknown member \"" + key + "\"";
    // Presence and type are tested before the value, because reading a missing member of a const
    // json is undefined. Zero is refused, a week exactly is allowed.
    if (!argument.contains("seconds") || !argument["seconds"].is_number() || !(argument["seconds"] > 0) ||
        argument["seconds"] > kMaxSeconds)
        return "wants \"seconds\" as a positive number of seconds, at most a week";
    // The parser stores whole numbers from 0 as unsigned, so -1 and 7.0 are both refused.
    if (!argument.contains("seed") || !argument["seed"].is_number_unsigned())
        return "wants \"seed\" as a whole number from 0";
    for (const char* flag : {"trace", "draw"})
        if (argument.contains(flag) && !argument[flag].is_boolean())
            return "wants \"" + std::string(flag) + "\" as true or false";
    return "";
}

std::string runMonkey(vv::Engine& engine, ScriptActions* actions, const json& argument) {
    if (!actions) return "monkey: no screen or input in this run";
    // The temporary is destroyed at the end of this statement, so the note is cleared and the
    // counter removed before the step returns.
    Monkey(engine, *actions, argument).play();
    return "";
}

} // namespace velvane::app
