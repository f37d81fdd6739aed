/*
 * Builds the whole dump as one string in memory, writes it to the named file, then logs a hash of
 * that same string. Each helper appends whole lines to a shared stream in a fixed order: frame and
 * times, the active scene's objects, the persistent scene's, the ride, the settings. The hash
 * depends on that order. validateStateStep has to accept the argument first, because stateStep
 * converts it to a string without checking.
 */
#include "app/StateStep.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "ride/SessionManager.h"

namespace velvane::app {

namespace {

// %a prints every bit of a float, and the same bits always the same way.
std::string bits(double value) {
    char text[40];
    std::snprintf(text, sizeof text, " %a", value);
    return text;
}

std::string bits(vv::Vector3 v) { return bits(v.x) + bits(v.y) + bits(v.z); }

void writeObject(const vv::GameObject& object, std::ostream& out) {
    // Returning here skips the children too, so an inactive parent leaves out its whole subtree.
    if (!object.activeSelf() || object.isDestroyed()) return;
    const vv::Transform& t = object.transform();
    const vv::Quaternion q = t.rotation();
    out << object.path() << " at" << bits(t.position()) << " turned" << bits(q.x) << bits(q.y) << bits(q.z)
        << bits(q.w);
    if (const vv::Rigidbody* body = object.getComponent<vv::Rigidbody>())
        out << " moving" << bits(body->velocity()) << " spinning" << bits(body->angularVelocity());
    out << "\n";
    for (const vv::GameObject* child : object.children()) writeObject(*child, out);
}

void writeRide(std::ostream& out) {
    const ride::SessionManager* session = ride::SessionManager::instance.get();
    // Without a ride manager the dump has no ride line at all, rather than one full of zeros.
    if (!session) return;
    out << "ride score " << session->score << " coins " << session->coins << " hearts " << session->hearts
        << " stars " << session->stars << " win " << session->win << " die " << session->die << " time"
        << bits(session->SessionTime) << "\n";
}

void writePrefs(std::ostream& out) {
    for (const auto& [key, value] : vv::Prefs::entries()) {
        out << "pref " << key << " =";
        // Floats go through bits() because a stream's default six significant digits would print
        // slightly different values alike.
        if (const float* f = std::get_if<float>(&value))
            out << bits(*f);
        else
            std::visit([&out](const auto& v) { out << " " << v; }, value);
        out << "\n";
    }
}

// Xors each byte in, then multiplies; unsigned overflow wraps modulo 2^64. Reading bytes as
// unsigned char keeps those above 127 from being sign-extended, which would change the hash.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

std::string validateStateStep(const nlohmann::json& argument) {
    return argument.is_string() && !argument.get<std::string>().empty() ? "" : "wants a file name";
}

std::string stateStep(vv::Engine& engine, const nlohmann::json& argument) {
    std::ostringstream state;
    const vv::Time& time = engine.time();
    state << "frame " << time.frameCount << " time" << bits(time.time) << " real" << bits(time.realtimeSinceStartup)
          << "\n";
    for (vv::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (const vv::GameObject* root : scene->rootObjects()) writeObject(*root, state);
    writeRide(state);
    writePrefs(state);

    const std::string text = state.str();
    const std::string path = argument.get<std::string>();
    std::ofstream file(path);
    file << text;
    // Flushing pushes the buffered text out, so a failed open and a failed write both show here,
    // before any hash is logged.
    if (!file.flush()) return "dump_state: cannot write " + path;
    long lines = 0;
    for (const char c : text) lines += c == '\n';
    char line[80];
    std::snprintf(line, sizeof line, "state: hash %016" PRIx64 " over %ld lines", fnv1a(text), lines);
    vv::log::info(line);
    return "";
}

} // namespace velvane::app
