#include "content/track/RoadAssembly.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::content::track {

using common::CustomLevel;
using vv::GameObject;
using vv::Quaternion;
using vv::Vector3;

namespace {

// The module's entry and exit sockets, or none.
std::optional<std::pair<snapping::SnapSocket*, snapping::SnapSocket*>> endsOf(const GameObject& module) {
    const snapping::SnapPiece* piece = module.getComponent<snapping::SnapPiece>();
    if (!piece) return std::nullopt;
    const std::vector<snapping::SnapSocket*> sockets = piece->sockets();
    if (sockets.size() < 2) return std::nullopt;
    return std::pair{sockets[0], sockets[1]};
}

// A chain laid by the snapping engine in the template scene, where clones get no callbacks:
// nothing wakes (no bodies, no pickups) while the poses are worked out. Each clone arrives
// loose beside the scratch group and snaps its entry onto the last module's free socket, which
// links the two and takes it into the group; the first one stands at the origin, unturned,
// running towards −x, unless the chain starts at a module already placed.
class Chain {
public:
    explicit Chain(vv::Engine& engine)
        : m_engine(engine), m_scratch(engine.templates().createObject("road chain")),
          m_group(engine.templates().createObject("SnapGroup", &m_scratch).addComponent<snapping::SnapGroup>()) {}
    ~Chain() { m_engine.destroyImmediate(m_scratch); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    // The world pose the module took after the last one; none (with a log line) when it cannot.
    std::optional<ChainPose> append(const std::string& name) {
        const GameObject* module = piece(name);
        if (!module) {
            vv::log::warning("track: no module named " + name + " with an entry and an exit socket, skipped");
            return std::nullopt;
        }
        GameObject& clone = m_engine.instantiate(*module, m_free ? &m_scratch : &m_group.gameObject());
        const auto [entry, exit] = *endsOf(clone);
        if (m_free && !entry->SnapTo(*m_free, true, true)) {
            vv::log::warning("track: module " + name + " does not snap onto the road, skipped");
            m_engine.destroyImmediate(clone);
            return std::nullopt;
        }
        m_free = exit;
        return ChainPose{name, clone.transform().position(), clone.transform().rotation()};
    }

    // Before the first append: the chain goes on from a module of the kit standing at this
    // pose, not from the origin. False when there is no such module with both sockets.
    bool startAt(const std::string& name, Vector3 position, Quaternion rotation) {
        const GameObject* module = piece(name);
        if (!module || m_free) return false;
        m_free = endsOf(m_engine.instantiate(*module, position, rotation, &m_group.gameObject()))->second;
        return true;
    }

private:
    // Each name is looked up and checked once a chain: a road repeats a few modules many times.
    const GameObject* piece(const std::string& name) {
        const auto [known, added] = m_pieces.try_emplace(name, nullptr);
        if (added) {
            const GameObject* module = moduleTemplate(m_engine, name);
            known->second = module && endsOf(*module) ? module : nullptr;
        }
        return known->second;
    }

    vv::Engine& m_engine;
    GameObject& m_scratch;
    snapping::SnapGroup& m_group;
    snapping::SnapSocket* m_free = nullptr;
    std::unordered_map<std::string, const GameObject*> m_pieces;
};

// The chain's float error (a few micrometres) rounded away, so the files read cleanly: a tenth
// of a millimetre, a ten-thousandth of a degree, angles kept in [0, 360).
float tidy(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 1e4) / 1e4) + 0.0f; }
Vector3 tidyPosition(Vector3 p) { return {tidy(p.x), tidy(p.y), tidy(p.z)}; }
Vector3 tidyAngles(Vector3 a) {
    auto wrap = [](float v) { return v >= 360.0f ? v - 360.0f : v; };
    return {wrap(tidy(a.x)), wrap(tidy(a.y)), wrap(tidy(a.z))};
}

std::string withoutClone(std::string name) {
    const std::string suffix = "(Clone)";
    if (const size_t at = name.find(suffix); at != std::string::npos) name.erase(at, suffix.size());
    return name;
}

void place(vv::Engine& engine, GameObject& road, const std::string& name, Vector3 position, Quaternion rotation) {
    GameObject* module = moduleTemplate(engine, name);
    if (!module) {
        vv::log::warning("track: no module named " + name + ", skipped");
        return;
    }
    GameObject& clone = engine.instantiate(*module, position, rotation, &road);
    clone.setName(withoutClone(clone.name()));
}

} // namespace

std::vector<ChainPose> layChain(vv::Engine& engine, const std::vector<std::string>& moduleNames) {
    Chain chain(engine);
    std::vector<ChainPose> poses;
    for (const char* fixed : {kStartPiece, kSecondStartPiece})
        if (std::optional<ChainPose> pose = chain.append(fixed)) poses.push_back(std::move(*pose));
    for (const std::string& name : moduleNames)
        if (std::optional<ChainPose> pose = chain.append(name)) poses.push_back(std::move(*pose));
    return poses;
}

CustomLevel assembleChain(vv::Engine& engine, const std::vector<std::string>& moduleNames) {
    const std::vector<ChainPose> poses = layChain(engine, moduleNames);
    CustomLevel level;
    level.LevelName = "levelName";
    level.modules.reserve(poses.size());
    // The record holds what follows the two fixed pieces.
    for (size_t i = std::min<size_t>(2, poses.size()); i < poses.size(); ++i) {
        const ChainPose& pose = poses[i];
        level.modules.emplace_back(pose.name, tidyPosition(pose.position), tidyAngles(pose.rotation.eulerAngles()),
                                   Vector3::one());
        if (pose.name.find("Coin") != std::string::npos) ++level.Coins;
    }
    level.AmountModules = static_cast<int>(level.modules.size());
    level.Length = roadLength(level);
    return level;
}

GameObject& buildRoad(vv::Engine& engine, vv::Scene& scene, const CustomLevel& level, const std::string& roadName) {
    GameObject& road = scene.createObject(roadName);
    road.setTag("road");
    // Clones wake together once the road is whole, not one by one as they arrive.
    road.setActive(false);
    for (const ChainPose& fixed : layChain(engine, {})) place(engine, road, fixed.name, fixed.position, fixed.rotation);
    const size_t count = std::min(level.modules.size(), static_cast<size_t>(std::max(level.AmountModules, 0)));
    for (size_t i = 0; i < count; ++i) {
        const CustomLevel::Module& m = level.modules[i];
        place(engine, road, m.name, m.pos, Quaternion::euler(m.rot));
    }
    road.setActive(true);
    return road;
}

void addRunOut(vv::Engine& engine, GameObject& road, int pieces) {
    if (road.childCount() == 0) return;
    const vv::Transform& last = road.child(road.childCount() - 1).transform();
    Chain chain(engine);
    if (!chain.startAt(last.gameObject().name(), last.position(), last.rotation())) return;
    for (int i = 0; i < pieces; ++i)
        if (std::optional<ChainPose> pose = chain.append("straight"))
            place(engine, road, pose->name, pose->position, pose->rotation);
}

float roadLength(const CustomLevel& level) {
    if (level.modules.empty()) return 0;
    return static_cast<float>(-vv::mathf::roundHalfEven(level.modules.back().pos.x));
}

} // namespace velvane::content::track
