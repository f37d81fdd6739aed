#pragma once
// The scripted player's "dump_notifications" step: {"dump_notifications": "n.json"} writes
// every stored local notification as a JSON array of objects with id, channel, title, text,
// small_icon, large_icon, fire (the default date-time form) and status ("scheduled" or
// "delivered"). A file that cannot be written fails the step.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace velvane::app {

// "" when the argument is a file name, else what it wants.
std::string validateNotificationStep(const nlohmann::json& argument);
std::string dumpNotifications(const nlohmann::json& argument);

} // namespace velvane::app
