#pragma once
// The scripted player's "ride" step: {"ride": {"policy": "autopilot", "max_seconds": 240}}
// rides the live road by touch alone, through the same pointer path as a player's finger.
// Every frame it holds the right half of the screen (boost), the left half (brake) or
// nothing, judging from what a player sees: the speed, the stamina bar, the road ahead
// (slopes, gaps, kickers, something in the way) and whether the cart is in the air. It rides
// until the ride manager reports a win or a loss, or max_seconds of simulated (real-clock)
// time have passed, then lifts its finger and logs exactly one line:
//   ride: won after 41.2 s, score 734, stars 2
//   ride: lost after 12.3 s, 140 m along the road
//   ride: timeout after 240.0 s, 310 m along the road
// It never fails the script; the expectations after it decide.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane {

class ScriptActions;

// "" when the argument is a ride the autopilot can do, else what it wants.
std::string validateRideStep(const nlohmann::json& argument);

// Rides once; always returns "" (the step holds).
std::string rideWithAutopilot(vv::Engine& engine, ScriptActions* actions, const nlohmann::json& argument);

} // namespace velvane
