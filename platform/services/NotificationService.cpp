/*
 * Stores scheduled notifications in a table and sends each one out once its time has come. The
 * constructor loads the rows still waiting into a list sorted by time and delivers the overdue
 * ones; beforeFrame then checks that list when the second changes. The static LocalNotifications
 * calls reach the running service through g_current and must keep table and list in step. A due
 * row is marked delivered first and then goes to the desktop notifier or, failing that, to the
 * log.
 */
#include "platform/services/NotificationService.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/detail/DesktopNotifier.h"
#include "platform/storage/ScheduleTable.h"

namespace vv {
namespace {


// Not owned: points into the service constructed last, and is null when there is none.
NotificationService::Impl* g_current = nullptr;

std::string iconPath(const std::string& name) {
    if (name.empty()) return "";
    const std::filesystem::path path = std::filesystem::path(VV_DEFAULT_ASSETS_DIR) / "icons" / (name + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
    log::warning("notifications: no icon '" + name + "' at " + path.string() + "; shown without it");
    return "";
}

// Folds the importance levels into three: High (4) gives 2, Default (3) gives 1, Low and below
// give 0.
int urgency(int importance) { return importance >= 4 ? 2 : importance <= 2 ? 0 : 1; }

ScheduledNotification toScheduled(const ScheduleRow& row) {
    return {static_cast<int>(row.id),
            {row.title, row.text, row.smallIcon, row.largeIcon, row.fire, row.channel},
            row.status == ScheduleRow::Status::Delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled};
}

} // namespace

struct NotificationService::Impl {
    std::unique_ptr<ScheduleTable> table;
    bool toDesktop = false;
    std::unique_ptr<detail::DesktopNotifier> desktop;
    // What is still to go out, by fire time then id: a due check reads no database.
    std::vector<std::pair<DateTime, long long>> pending;
    // No real second is -1, so the first frame makes a check too.
    long long lastSecond = -1;

    void track(const ScheduleRow& row) {
        if (row.status != ScheduleRow::Status::Scheduled) return;
        const std::pair<DateTime, long long> entry{row.fire, row.id};
        // Keeps the list sorted, which deliverDue relies on: it looks only at the front and stops
        // at the first entry still in the future.
        pending.insert(std::upper_bound(pending.begin(), pending.end(), entry), entry);
    }
    void untrack(long long id) {
        std::erase_if(pending, [id](const auto& p) { return p.second == id; });
    }

    void deliver(const ScheduleRow& row) {
        if (toDesktop) {
            // Made at the first delivery that needs it, so a run without desktop notifications
            // creates no notifier.
            if (!desktop) desktop = std::make_unique<detail::DesktopNotifier>();
            const int level = [&] {
                const auto channel = table->channel(row.channel);
                // The channel is looked up at delivery, not at scheduling, so a later
                // registerChannel can still change the urgency. A channel that is gone counts as
                // Default.
                return channel ? channel->importance : static_cast<int>(NotificationImportance::Default);
            }();
            if (desktop->send(row.title, row.text, iconPath(row.smallIcon), iconPath(row.largeIcon), urgency(level)))
                return;
        }
        log::info("notification: " + row.title + " | " + row.text);
    }

    void deliverDue() {
        // Read once, so entries falling due during the loop wait for the next check.
        const DateTime now = clock::now();
        while (!pending.empty() && pending.front().first <= now) {
            const long long id = pending.front().second;
            // Taken off the list before anything else, so each pass shortens the list even when
            // the row is skipped.
            pending.erase(pending.begin());
            const auto row = table->find(id);
            // The table has the last word: a row removed or already delivered there is not sent.
            if (!row || row->status != ScheduleRow::Status::Scheduled) continue;
            // Marked before sending, so the row counts as delivered whatever becomes of the send,
            // and a later start does not load it as waiting.
            table->setStatus(id, ScheduleRow::Status::Delivered);
            deliver(*row);
        }
    }
};

NotificationService::NotificationService(const std::filesystem::path& database, Desktop desktop, bool desktopRun)
    : m_impl(std::make_unique<Impl>()) {
    std::string reason;
    m_impl->table = ScheduleTable::open(database.string(), reason);
    if (!m_impl->table) {
        log::error("notifications: the schedule in " + database.string() + " cannot be opened (" + reason +
                   "); it is kept in memory for this run");
        m_impl->table = ScheduleTable::open("", reason);
    }
    // On applies to every run, Auto only to a desktop run. This must be settled before deliverDue
    // below, which already sends what is overdue.
    m_impl->toDesktop = desktop == Desktop::On || (desktop == Desktop::Auto && desktopRun);
    for (const ScheduleRow& row : m_impl->table->rows()) m_impl->track(row);
    g_current = m_impl.get();
    deliverDue();
}

NotificationService::~NotificationService() {
    // A service constructed later may have taken over; its pointer must stay.
    if (g_current == m_impl.get()) g_current = nullptr;
}

NotificationService::Desktop NotificationService::desktopSetting() {
    const std::string value = Settings::getString("notifications.desktop", "auto");
    if (value == "on") return Desktop::On;
    if (value == "off") return Desktop::Off;
    if (value != "auto") log::warning("notifications.desktop = '" + value + "' is none of auto, on, off; auto it is");
    return Desktop::Auto;
}

void NotificationService::beforeFrame(Engine& engine) {
    const auto second = static_cast<long long>(std::floor(engine.time().realtimeSinceStartup));
    // Compares whole seconds: frames at 12.2 and 12.9 share one check and 13.0 brings the next.
    // After a long frame a single check still sends everything due.
    if (second != m_impl->lastSecond) {
        m_impl->lastSecond = second;
        deliverDue();
    }
    // Polled each frame, not once a second, so the outcomes of finished sends are logged soon
    // after.
    if (m_impl->desktop)
        for (const auto& outcome : m_impl->desktop->poll()) log::info(outcome.line);
}

void NotificationService::deliverDue() { m_impl->deliverDue(); }

void LocalNotifications::registerChannel(const NotificationChannel& c) {
    if (g_current) g_current->table->putChannel({c.id, c.name, c.description, static_cast<int>(c.importance)});
}

int LocalNotifications::schedule(const LocalNotification& n) {
    if (!g_current) return 0;
    // The channel must be registered before anything is scheduled on it.
    if (!g_current->table->channel(n.channelId)) {
        log::warning("notifications: no channel '" + n.channelId + "'; nothing is scheduled");
        return 0;
    }
    ScheduleRow row{0, n.channelId, n.title, n.text, n.smallIcon, n.largeIcon, n.fireTime, ScheduleRow::Status::Scheduled};
    const auto fields = row.encode();
    // A trial decode of the encoded fields, so that a row which could not be read back is refused
    // before it is stored. The row has no id yet, so "1" takes its place.
    if (!ScheduleRow::decode({"1", fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]})) {
        log::warning("notifications: '" + n.title + "' is no notification to keep (time or texts); nothing is scheduled");
        return 0;
    }
    row.id = g_current->table->add(row);
    if (row.id <= 0 || row.id > INT32_MAX) return 0;
    // Tracked only now because the list needs the id the table gave. Nothing is sent from here:
    // even a time already past waits for the next check.
    g_current->track(row);
    return static_cast<int>(row.id);
}

NotificationStatus LocalNotifications::status(int id) {
    if (!g_current) return NotificationStatus::Unavailable;
    // Delivered rows stay in the table, so their status can still be asked until they are
    // cancelled.
    const auto row = g_current->table->find(id);
    if (!row) return NotificationStatus::Unknown;
    return toScheduled(*row).status;
}

void LocalNotifications::cancel(int id) {
    if (!g_current) return;
    g_current->table->remove(id);
    // Leaves the list as well as the table, so no due check spends a lookup on the id.
    g_current->untrack(id);
}

void LocalNotifications::cancelAll() {
    if (!g_current) return;
    g_current->table->removeAll();
    g_current->pending.clear();
}

std::vector<ScheduledNotification> LocalNotifications::all() {
    std::vector<ScheduledNotification> out;
    if (!g_current) return out;
    for (const ScheduleRow& row : g_current->table->rows()) out.push_back(toScheduled(row));
    return out;
}

} // namespace vv
