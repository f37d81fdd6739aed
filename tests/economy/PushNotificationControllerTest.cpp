// The daily reminder over the real notification service and store.
#include "economy/PushNotificationController.h"

#include <gtest/gtest.h>

#include "common/Profile.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationService.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "tests/support/TempStores.h"

namespace velvane::economy {
namespace {

using common::Profile;
namespace keys = common::keys;

// Drives the reminder controller through menu starts, toggle changes and a reward taken the same
// day, and checks what the notification service then holds. The clock stands still, so every start
// in a test falls on the same day. A second start is played by adding another canvas and
// controller to the same scene, while the store and the service carry over. The tests therefore
// see whether the controller relies on stored state, not on its own fields.
class PushNotificationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { vv::clock::setSource({2027, 2, 1, 9, 0, 0}, [] { return 0.0; }); }
    // The clock is shared by the whole process, so the fixed date must not reach the next test.
    void TearDown() override { vv::clock::reset(); }

    // One start of the menu: the controller on an object with the settings toggle.
    PushNotificationController& startMenu() {
        vv::GameObject& canvas = vv::ui::makeCanvas(engine.activeScene(), "Canvas").gameObject();
        auto& push = canvas.addComponent<PushNotificationController>();
        // The toggle is built switched on, and both the pointer and the handler are in place
        // before the controller gets its first frame.
        push.toogleAllowPush = &vv::ui::makeToggle(canvas, "AllowPush", "", true);
        push.toogleAllowPush->onValueChanged.bind(push, &PushNotificationController::ChangePushAccess);
        engine.runFrames(1);
        return push;
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    // Built from the path of stores, so it has to stay declared after that member.
    vv::NotificationService service{stores.settings().path(), vv::NotificationService::Desktop::Off, false};
};

TEST_F(PushNotificationControllerTest, OffAndOnTheSameDaySchedulesAtTheNextStart) {
    PushNotificationController& push = startMenu();
    ASSERT_EQ(vv::LocalNotifications::all().size(), 1u);
    push.toogleAllowPush->setIsOn(false);
    EXPECT_TRUE(log.contains("push disabled"));
    EXPECT_EQ(Profile::pushAllowed(), 0);
    // Switching off removes the stored date along with the pending reminder; a date left behind
    // would make the next start look as if today's reminder had been arranged.
    EXPECT_FALSE(vv::Prefs::hasKey(keys::pushDate.name));
    EXPECT_TRUE(vv::LocalNotifications::all().empty());
    push.toogleAllowPush->setIsOn(true);
    EXPECT_TRUE(log.contains("push enabled"));
    EXPECT_TRUE(vv::LocalNotifications::all().empty()) << "nothing until the next start";

    startMenu();
    // The capture runs from the beginning of the test, so neither start may have logged this line.
    EXPECT_FALSE(log.contains("no need to create new one"));
    ASSERT_EQ(vv::LocalNotifications::all().size(), 1u);
    // The reminder made at the second start carries id 2, although it is the only one pending.
    EXPECT_EQ(Profile::pushId(), 2);
}

TEST_F(PushNotificationControllerTest, ForbiddenShowsTheToggleOffAndSchedulesNothing) {
    Profile::set(keys::pushAllowed, 0);
    PushNotificationController& push = startMenu();
    // The toggle was built on, so the stored 0 is what turned it off during the start.
    EXPECT_FALSE(push.toogleAllowPush->isOn());
    EXPECT_TRUE(log.contains("push not allowed"));
    EXPECT_TRUE(vv::LocalNotifications::all().empty());
}

TEST_F(PushNotificationControllerTest, ARewardTakenTodayMovesTheReminderOn) {
    PushNotificationController& push = startMenu();
    const int first = Profile::pushId();
    // The first check of the day finds no reward for today, leaves the flag false and stores the
    // day. The later check finds that same day and sets the flag.
    push.checkIfRewardReceived();
    EXPECT_FALSE(push.RewardReceived);
    // Day, then month: 1 February gives 01 and 02.
    EXPECT_EQ(Profile::everyDayHearts(), "0102");
    // With the flag still false the status check must not take the reward branch; the same call
    // further down does, once the flag is true.
    push.CheckNotificaitonStatus(first);
    EXPECT_FALSE(log.contains("reward received"));
    push.checkIfRewardReceived();
    EXPECT_TRUE(push.RewardReceived);
    push.CheckNotificaitonStatus(first);
    EXPECT_TRUE(log.contains("reward received, no need push notification"));
    EXPECT_EQ(vv::LocalNotifications::status(first), vv::NotificationStatus::Unknown);
    // The id is read again because the reminder was replaced: the first id is unknown by now, so
    // the stored one must be a different id.
    EXPECT_EQ(vv::LocalNotifications::status(Profile::pushId()), vv::NotificationStatus::Scheduled);
}

} // namespace
} // namespace velvane::economy
