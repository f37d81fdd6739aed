#pragma once
// The scripted player's "replay" step: {"replay": "FILE"} rides a ride recording
// (ride/replay/RideRecording.h) again: it stores the recording's profile values, takes its
// weather, carries its road, loads "mainScene" (whose recorder puts the random state and the
// clocks back), then runs each recorded frame for its recorded seconds with that frame's input
// events queued first. A shared level's ride (road 0, a level pool's proof) is ridden on the
// carried level of --play-level, in "mainSceneCustomLevels". It logs one line:
//   replay: won road N, score S          (S the road's best score after the ride)
//   replay: road N not won after F frames
//   replay: won the shared level after F frames
//   replay: the shared level not won after F frames
// and holds either way: the rating server reads the line. It fails for a file it cannot read
// or take (another simulation version than this game's, another screen size than the run's,
// an unknown road or weather).
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

std::string validateReplayStep(const nlohmann::json& argument);
std::string replayStep(vv::Engine& engine, const nlohmann::json& argument);

} // namespace velvane::app
