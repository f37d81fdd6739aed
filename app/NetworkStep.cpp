/*
 * Turns a script's word into the network mode; the check and the step each parse it, the first
 * only to see whether it can be.
 */
#include "app/NetworkStep.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/Reachability.h"

namespace velvane::app {

std::string validateNetworkStep(const nlohmann::json& argument) {
    vv::NetworkMode mode{};
    if (argument.is_string() && vv::network::parseMode(argument.get<std::string>(), mode)) return "";
    return "network wants \"on\", \"off\" or \"auto\"";
}

std::string networkStep(const nlohmann::json& argument) {
    vv::NetworkMode mode{};
    // The outcome is not looked at, so the argument must have passed validateNetworkStep.
    vv::network::parseMode(argument.get<std::string>(), mode);
    vv::network::setMode(mode);
    vv::log::info(std::string("network: ") + vv::network::modeName(mode));
    return "";
}

} // namespace velvane::app
