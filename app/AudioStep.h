#pragma once
// The scripted player's "expect_audio" step: {"expect_audio": {"listener": 0}} holds when the
// global listener volume is that value; {"expect_audio": {"path": "SoundSettings",
// "playing": true, "muted": false}} when the active object at that path has an audio source
// that is (or is not) playing and muted, whose clip is at least "min_time" seconds in (the
// music was not restarted), and that is the only one of "copies" active sources at that path;
// each member checked only when given.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

// "" when the argument is one of the two forms, else what it wants.
std::string validateAudioStep(const nlohmann::json& argument);
// "" when it held, else what was seen.
std::string audioStep(const vv::Engine& engine, const nlohmann::json& argument);

} // namespace velvane::app
