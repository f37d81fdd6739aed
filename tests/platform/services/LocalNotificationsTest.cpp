// The local notification service on the real settings database: ids, statuses, due checks at
// start and each second, what a profile reset and a restart leave, bad rows and a hung bus.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationService.h"
#include "platform/services/detail/DesktopNotifier.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/ScheduleRow.h"
#include "tests/support/TempStores.h"

namespace vv {
namespace {

// The tests set the clock to this moment and give their due times relative to it.
const DateTime kNine{2027, 2, 1, 9, 0, 0};

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { at(kNine); }
    void TearDown() override { clock::reset(); }

    void at(DateTime now) {
        // The second argument reports no elapsed time, so the clock stands still until the next
        // call of at().
        clock::setSource(now, [] { return 0.0; });
    }
    // Each call opens the same settings database, so destroying a service and starting another
    // acts as a restart. Reset the old one first: assigning over it would build the new service
    // while the old one still lives.
    std::unique_ptr<NotificationService> start() {
        return std::make_unique<NotificationService>(stores.settings().path(), NotificationService::Desktop::Off, false);
    }
    static int reminder(DateTime fire) {
        // A notification for an unregistered channel is refused, so the channel is registered
        // before each schedule call; doing so again is harmless.
        LocalNotifications::registerChannel({"channel_id", "Default Channel", NotificationImportance::Default, "Generic"});
        return LocalNotifications::schedule({"Lives", "Come back", "icon_small", "icon_large", fire, "channel_id"});
    }

    test::TempStores stores;
    LogCapture log;
};

TEST_F(LocalNotificationsTest, IdsAreNeverUsedTwiceNotEvenAfterARestart) {
    auto service = start();
    const int first = reminder(kNine.addDays(1));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(LocalNotifications::status(first), NotificationStatus::Scheduled);
    LocalNotifications::cancel(first);
    EXPECT_EQ(LocalNotifications::status(first), NotificationStatus::Unknown);
    EXPECT_EQ(reminder(kNine.addDays(1)), 2);
    // Nothing is left in the schedule now, yet the id after the restart is 3. The next id must
    // therefore come from a stored count and not from the highest id still present.
    LocalNotifications::cancelAll();
    service.reset();
    service = start();
    EXPECT_EQ(reminder(kNine.addDays(1)), 3);
    EXPECT_EQ(LocalNotifications::all().size(), 1u);
}

TEST_F(LocalNotificationsTest, AProfileResetLeavesTheSchedule) {
    auto service = start();
    const int id = reminder(kNine.addDays(1));
    Prefs::setInt("coins", 5);
    Prefs::deleteAll();
    // Shows that the wipe really took place before the schedule is checked.
    EXPECT_FALSE(Prefs::hasKey("coins"));
    EXPECT_EQ(LocalNotifications::status(id), NotificationStatus::Scheduled);
}

TEST_F(LocalNotificationsTest, ADueNotificationGoesOutOnceAtTheSecondItIsDue) {
    auto service = start();
    const int id = reminder(kNine.addSeconds(2));
    // Two seconds too early, so nothing may go out.
    service->deliverDue();
    EXPECT_FALSE(log.contains("notification: Lives | Come back"));
    at(kNine.addSeconds(2));
    // The exact second already counts as due. The second call finds the notification marked as
    // delivered and must not send it again.
    service->deliverDue();
    service->deliverDue();
    EXPECT_EQ(log.count("notification: Lives | Come back"), 1);
    EXPECT_EQ(LocalNotifications::status(id), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationsTest, AnOverdueOneGoesOutLateAtTheNextStart) {
    auto service = start();
    const int id = reminder(kNine.addDays(1));
    service.reset();
    at(kNine.addDays(3));
    // The reminder fell due two days before this moment. No deliverDue call follows, so the start
    // itself has to send it.
    service = start();
    EXPECT_EQ(log.count("notification: Lives | Come back"), 1);
    EXPECT_EQ(LocalNotifications::status(id), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationsTest, WhatCannotBeScheduledGetsNoId) {
    // Without a service the id is 0 and the status is Unavailable, which is distinct from the
    // Unknown that a running service gives for an id it does not have.
    EXPECT_EQ(reminder(kNine), 0) << "no service";
    EXPECT_EQ(LocalNotifications::status(1), NotificationStatus::Unavailable);
    auto service = start();
    EXPECT_EQ(LocalNotifications::schedule({"T", "x", "", "", kNine, "no_such_channel"}), 0);
    EXPECT_TRUE(log.contains("no channel 'no_such_channel'"));
    // The channel is fine this time, but 30 February does not exist.
    EXPECT_EQ(reminder(DateTime{2027, 2, 30, 9, 0, 0}), 0);
    EXPECT_TRUE(LocalNotifications::all().empty());
}

TEST_F(LocalNotificationsTest, ABadStoredRowIsSkippedAndTheRestWorks) {
    {
        // The inner block ends the service before the database is changed behind its back, so the
        // next start has to read the rows afresh.
        auto service = start();
        reminder(kNine.addDays(1));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(stores.settings().path().c_str(), &db), SQLITE_OK);
    // The table numbers this row 2 itself. Its time, 'yesterday', is not a date in the stored
    // form.
    sqlite3_exec(db, "INSERT INTO notifications(channel, title, text, small_icon, large_icon, fire, status)"
                     " VALUES('channel_id', 'Bad', 'row', '', '', 'yesterday', 'scheduled')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto service = start();
    EXPECT_TRUE(log.contains("the stored row 2 is not a notification; it is skipped"));
    EXPECT_EQ(LocalNotifications::all().size(), 1u);
    // The skipped row still uses up its id, so the next one is 3 and not 2.
    EXPECT_EQ(reminder(kNine.addDays(1)), 3);
}

TEST(ScheduleRow, AcceptsExactlyWhatItWrites) {
    // The bar in the text must survive, as must the empty icon name.
    const ScheduleRow row{7, "channel_id", "Title", "Text | with a bar", "s", "", kNine,
                                  ScheduleRow::Status::Delivered};
    EXPECT_EQ(ScheduleRow::decode(row.encode()), row);
    // Each row breaks one rule: an id with a leading zero, an id of 0, an empty channel, a date
    // without its leading zeros, and a status in the wrong case.
    const std::array<std::string, 8> bad[] = {
        {"07", "c", "", "", "", "", "02/01/2027 09:00:00", "scheduled"},
        {"0", "c", "", "", "", "", "02/01/2027 09:00:00", "scheduled"},
        {"1", "", "", "", "", "", "02/01/2027 09:00:00", "scheduled"},
        {"1", "c", "", "", "", "", "2/1/2027 09:00:00", "scheduled"},
        {"1", "c", "", "", "", "", "02/01/2027 09:00:00", "Scheduled"},
    };
    for (const auto& fields : bad) EXPECT_FALSE(ScheduleRow::decode(fields)) << fields[0] << fields[6] << fields[7];
}

// A bus that takes the connection and never answers: the notifier gives up after its time-out
// and takes nothing more, without holding up its caller.
TEST(DesktopNotifier, AHungBusIsGivenUpAfterTwoSeconds) {
    const std::string path = (std::filesystem::temp_directory_path() / ("vv-hung-bus-" + std::to_string(getpid()))).string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    // bind fails if a socket file from an earlier run with the same process id is still there.
    unlink(path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The system completes connections to a listening socket by itself. As nothing here accepts or
    // replies, the client is connected but waits in vain.
    ASSERT_EQ(listen(listener, 4), 0);
    // Must be set before the notifier is created, so that it finds this bus and not the desktop's
    // own.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);

    const auto began = std::chrono::steady_clock::now();
    std::vector<detail::DesktopNotifier::Outcome> seen;
    {
        detail::DesktopNotifier notifier;
        EXPECT_TRUE(notifier.send("Lives", "Come back", "", "", 1));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(200)) << "send never waits";
        // The limit of 10 s turns a time-out that never comes into a failed test and not an
        // endless one.
        while (seen.empty() && std::chrono::steady_clock::now() - began < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            seen = notifier.poll();
        }
        EXPECT_FALSE(notifier.send("Later", "one", "", "", 1));
    }
    // The notifier's destructor has run by now, so this limit also covers the time it takes to
    // shut down.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(6));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].shown);
    EXPECT_NE(seen[0].line.find("did not answer in 2 s (Lives)"), std::string::npos) << seen[0].line;
    close(listener);
    // Closing the socket does not remove its file.
    unlink(path.c_str());
}

} // namespace
} // namespace vv
