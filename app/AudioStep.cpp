/*
 * Tests the shape of an audio expectation, then compares it with the live engine. Both functions
 * answer with an empty string for success and a message otherwise. audioStep converts members
 * without testing their types, so it needs an argument that validateAudioStep has accepted. The
 * listener form looks only at the global volume and returns before any path is read.
 */
#include "app/AudioStep.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "common/GameLog.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace velvane::app {

std::string validateAudioStep(const nlohmann::json& argument) {
    const char* wanted = R"(expect_audio wants {"listener": VOLUME} or {"path": "...", "playing": BOOL, "muted": BOOL, "min_time": S, "copies": N})";
    if (!argument.is_object()) return wanted;
    // The listener check stands alone: {"listener": 0, "path": "A"} has two members and is
    // refused.
    if (argument.contains("listener"))
        return argument.size() == 1 && argument["listener"].is_number() ? "" : wanted;
    if (!argument.contains("path") || !argument["path"].is_string() || argument["path"].get<std::string>().empty())
        return wanted;
    // Unknown keys are refused along with wrong types, so a misspelt member cannot pass as a check
    // that never runs.
    for (const auto& [key, value] : argument.items())
        if (key != "path" && !((key == "playing" || key == "muted") && value.is_boolean()) &&
            !((key == "min_time" || key == "copies") && value.is_number()))
            return wanted;
    return "";
}

std::string audioStep(const vv::Engine& engine, const nlohmann::json& argument) {
    if (argument.contains("listener")) {
        const double wanted = argument["listener"].get<double>();
        const float seen = vv::AudioListener::volume();
        // The volume is a float and the wanted value a double, so 0.3 would not compare equal
        // exactly.
        if (std::fabs(seen - wanted) < 1e-4) return "";
        return common::concat("expect_audio: the listener volume is ", seen, ", not ", wanted);
    }
    const std::string path = argument["path"].get<std::string>();
    const vv::GameObject* object = engine.find(path);
    // A missing object and an object without a source end in the same message below.
    const vv::AudioSource* source = object ? object->getComponent<vv::AudioSource>() : nullptr;
    if (!source) return "expect_audio: no active audio source at " + path;
    if (argument.contains("playing") && source->isPlaying() != argument["playing"].get<bool>())
        return "expect_audio: " + path + (source->isPlaying() ? " is playing" : " is not playing");
    if (argument.contains("muted") && source->mute != argument["muted"].get<bool>())
        return "expect_audio: " + path + (source->mute ? " is muted" : " is not muted");
    if (argument.contains("min_time") && source->time() < argument["min_time"].get<double>())
        return common::concat("expect_audio: ", path, " is ", source->time(), " s into its clip");
    // find gives a single object, so duplicates sharing the path have to be counted over all the
    // sources.
    if (argument.contains("copies")) {
        int copies = 0;
        for (const vv::AudioSource* s : engine.findObjectsOfType<vv::AudioSource>())
            if (s->gameObject().path() == path) ++copies;
        if (copies != argument["copies"].get<int>())
            return common::concat("expect_audio: ", copies, " audio sources at ", path);
    }
    return "";
}

} // namespace velvane::app
