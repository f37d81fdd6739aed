#include "content/track/RoadAssembly.h"

#include <algorithm>
#include <cmath>

#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace velvane::content::track {

using builder::levelfile::CustomLevel;
using vv::GameObject;
using vv::Quaternion;
using vv::Vector3;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A socket's pose in its module's frame (templates stand at the origin, unturned).
bool socketPose(const GameObject& module, size_t index, Pose& pose) {
    const GameObject* sockets = module.find("Sockets");
    if (!sockets || sockets->childCount() <= index) return false;
    const vv::Transform& t = sockets->child(index).transform();
    pose = {t.position(), t.rotation()};
    return true;
}

// Where a module goes so that its entry socket meets the free socket `target`.
Pose snapOnto(const Pose& entry, const Pose& target) {
    const Vector3 out = target.rotation * Vector3::forward();
    const Vector3 up = target.rotation * Vector3::up();
    const Quaternion in = Quaternion::lookRotation(-out, up);
    const Quaternion r = in * inverse(entry.rotation);
    return {target.position - r * entry.position, r};
}

class Chain {
public:
    explicit Chain(vv::Engine& engine) : m_engine(engine) {}

    // Places the module after the last one; false (with a log line) when it cannot.
    bool append(const std::string& name, Pose& placed) {
        GameObject* module = moduleTemplate(m_engine, name);
        Pose entry, exit;
        if (!module || !socketPose(*module, 0, entry) || !socketPose(*module, 1, exit)) {
            vv::log::warning("track: no module named " + name + " with an entry and an exit socket, skipped");
            return false;
        }
        placed = snapOnto(entry, m_free);
        m_free = {placed.position + placed.rotation * exit.position, placed.rotation * exit.rotation};
        return true;
    }

private:
    vv::Engine& m_engine;
    // The road starts at the origin, running towards −x: the first module stands unturned there.
    Pose m_free{{}, Quaternion::lookRotation(Vector3::left())};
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

CustomLevel assembleChain(vv::Engine& engine, const std::vector<std::string>& moduleNames) {
    Chain chain(engine);
    Pose pose;
    chain.append(kStartPiece, pose);
    chain.append(kSecondStartPiece, pose);
    CustomLevel level;
    level.LevelName = "levelName";
    for (const std::string& name : moduleNames) {
        if (!chain.append(name, pose)) continue;
        level.modules.emplace_back(name, tidyPosition(pose.position), tidyAngles(pose.rotation.eulerAngles()),
                                   Vector3::one());
        if (name.find("Coin") != std::string::npos) ++level.Coins;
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
    Chain chain(engine);
    Pose pose;
    for (const char* fixed : {kStartPiece, kSecondStartPiece})
        if (chain.append(fixed, pose)) place(engine, road, fixed, pose.position, pose.rotation);
    const size_t count = std::min(level.modules.size(), static_cast<size_t>(std::max(level.AmountModules, 0)));
    for (size_t i = 0; i < count; ++i) {
        const CustomLevel::Module& m = level.modules[i];
        place(engine, road, m.name, m.pos, Quaternion::euler(m.rot));
    }
    road.setActive(true);
    return road;
}

float roadLength(const CustomLevel& level) {
    if (level.modules.empty()) return 0;
    return static_cast<float>(-vv::mathf::roundHalfEven(level.modules.back().pos.x));
}

} // namespace velvane::content::track
