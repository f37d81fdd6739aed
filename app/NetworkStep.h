#pragma once
// The scripted player's "network" step: {"network": "off"} takes the device off the network
// (no reachability, every web request fails at once), "on" brings it back, "auto" returns
// to what the machine's interfaces say. It takes effect at once; components that sample the
// network see it at their next sample.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace velvane::app {

// "" when the argument is "on", "off" or "auto", else what it wants.
std::string validateNetworkStep(const nlohmann::json& argument);
// Sets the mode and logs "network: on"; always returns "".
std::string networkStep(const nlohmann::json& argument);

} // namespace velvane::app
