#pragma once
// The scripted player's "ride" step: {"ride": {"policy": "autopilot", "max_seconds": 240}}
// rides the live road with the autopilot through the scripted player's finger ("skill": 0..1,
// default 1, rides as a weaker player, its slips seeded from the run's --seed), then logs
// exactly one line saying how the ride ended (see autopilot::describe), or
//   ride: nothing to ride after 0.0 s, <why>
// when there is no cart or no input. It never fails the script; the expectations after it
// decide.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

class ScriptActions;

// "" when the argument is a ride the autopilot can do, else what it wants.
std::string validateRideStep(const nlohmann::json& argument);

// Rides once; always returns "" (the step holds).
std::string rideStep(vv::Engine& engine, ScriptActions* actions, const nlohmann::json& argument);

} // namespace velvane::app
