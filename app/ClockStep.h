#pragma once
// The scripted player's "set_clock" step: {"set_clock": "2027-02-01T09:00:00"} moves the local
// clock to that date-time, forward or back, and it runs on from there with simulated time (a
// player setting the phone's clock by hand, a zone change). Logs "clock: set to <time>".
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

// "" when the argument is a "YYYY-MM-DDTHH:MM:SS" text, else what it wants.
std::string validateClockStep(const nlohmann::json& argument);
// Always holds: returns "".
std::string clockStep(vv::Engine& engine, const nlohmann::json& argument);

} // namespace velvane::app
