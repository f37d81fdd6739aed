/*
 * Gathers the stored local notifications into a JSON array in memory, then writes it to the file
 * the script names. The step reads that name without checking it, so validateNotificationStep has
 * to come first.
 */
#include "app/NotificationStep.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"

namespace velvane::app {

std::string validateNotificationStep(const nlohmann::json& argument) {
    if (!argument.is_string() || argument.get<std::string>().empty()) return "dump_notifications wants a file name";
    return "";
}

std::string dumpNotifications(const nlohmann::json& argument) {
    const std::string path = argument.get<std::string>();
    // Made an array from the start, so that with nothing stored the file holds [] and not null.
    nlohmann::json all = nlohmann::json::array();
    for (const vv::ScheduledNotification& s : vv::LocalNotifications::all()) {
        const vv::LocalNotification& n = s.notification;
        all.push_back({{"id", s.id},
                       {"channel", n.channelId},
                       {"title", n.title},
                       {"text", n.text},
                       {"small_icon", n.smallIcon},
                       {"large_icon", n.largeIcon},
                       {"fire", vv::formatDefault(n.fireTime)},
                       {"status", s.status == vv::NotificationStatus::Delivered ? "delivered" : "scheduled"}});
    }
    std::ofstream out(path);
    out << all.dump(2) << '\n';
    // One test after the write covers both a file that did not open and a write that has failed by
    // now.
    if (!out) return "dump_notifications: cannot write " + path;
    vv::log::info("notifications written to " + path);
    return "";
}

} // namespace velvane::app
