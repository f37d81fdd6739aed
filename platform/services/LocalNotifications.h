#pragma once
// Local notifications, as a game asks for them: channels, notifications scheduled for a local
// date-time, their status by id, and cancelling. Main thread only.
//
// This desktop service keeps channels and schedule in prefs.db beside the stored settings
// (a profile reset leaves them), with ids that are never used twice. It checks for due
// notifications when it starts (those overdue go out late) and each real second after. A due
// one goes to the desktop's notification bus on a worker thread (the frame never waits; a bus
// that does not answer in 2 s is given up with a line) when the setting notifications.desktop
// is "on", or "auto" in a desktop run; otherwise, and when the bus fails, it logs
//   notification: <title> | <text>
// and counts as delivered either way. Without a running service every call does nothing:
// schedule gives 0 and status Unavailable.
#include <string>
#include <vector>

#include "platform/core/DateTime.h"

namespace vv {

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon; // icon names of the package: assets/icons/<name>.png
    std::string largeIcon;
    DateTime fireTime;
    std::string channelId;
};

struct ScheduledNotification {
    int id = 0;
    LocalNotification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
};

class LocalNotifications {
public:
    static void registerChannel(const NotificationChannel& channel);
    // The new notification's id (from 1), or 0 when it could not be scheduled (a line says why).
    static int schedule(const LocalNotification& notification);
    static NotificationStatus status(int id);
    static void cancel(int id);
    static void cancelAll();
    // Every stored notification, by id.
    static std::vector<ScheduledNotification> all();

    LocalNotifications() = delete;
};

} // namespace vv
