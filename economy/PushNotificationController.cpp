/*
 * Decides at start whether a reminder has to be scheduled, and keeps the permission, the day and
 * the notification's id in the profile. A forbidden state and a day already served both return
 * early. The other ways lead to one sequence: cancel what is pending, register the channel,
 * schedule, then store the day. ChangePushAccess only edits that stored state and cancels, so its
 * effect on scheduling shows at the next start.
 */
#include "economy/PushNotificationController.h"

#include "common/DayStamp.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/services/LocalNotifications.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Toggle.h"

namespace velvane::economy {

using common::Profile;
namespace keys = common::keys;

void PushNotificationController::start() {
    // An empty optional means that nothing was ever stored, which is the first start. A stored
    // value other than 1 counts as forbidden.
    if (const auto allowed = Profile::pushAllowed()) {
        if (*allowed != 1) {
            if (toogleAllowPush) toogleAllowPush->setIsOnWithoutNotify(false);
            vv::LocalNotifications::cancelAll();
            common::gameLog("push not allowed");
            return;
        }
        if (toogleAllowPush) toogleAllowPush->setIsOnWithoutNotify(true);
        // An equal stamp means an earlier start today has scheduled the reminder, so its due time
        // is not pushed back.
        if (Profile::pushDate() == common::pushDateStamp(vv::clock::now())) {
            common::gameLog("push setuped on tomorrow - all ok, no need to create new one");
            return;
        }
    } else {
        Profile::set(keys::pushAllowed, 1);
        if (toogleAllowPush) toogleAllowPush->setIsOnWithoutNotify(true);
    }
    // Cancelling has to come before scheduling: the other way round it would remove the new
    // reminder as well.
    vv::LocalNotifications::cancelAll();
    InitializeNotification();
    SendNotification();
    Profile::set(keys::pushDate, common::pushDateStamp(vv::clock::now()));
}

void PushNotificationController::InitializeNotification() {
    // Android shows no notification whose channel is unregistered, so this has to run before
    // SendNotification, which names the same id.
    vv::LocalNotifications::registerChannel(
        {kChannelId, "Default Channel", vv::NotificationImportance::Default, "Generic notifications"});
}

void PushNotificationController::SendNotification() {
    // The time of day is kept: a start at 18:30 sets the reminder for 18:30 tomorrow.
    const vv::DateTime fire = vv::clock::now().addDays(1);
    common::gameLog("push set up to " + vv::formatDefault(fire));
    const int id = vv::LocalNotifications::schedule({"Your daily pack of lives ready",
                                                     "Don't miss the opportunity to get more chances to win!",
                                                     "icon_small", "icon_large", fire, kChannelId});
    Profile::set(keys::pushId, id);
}

void PushNotificationController::ChangePushAccess(bool allowed) {
    if (allowed) {
        Profile::set(keys::pushAllowed, 1);
        common::gameLog("push enabled");
        return;
    }
    Profile::set(keys::pushAllowed, 0);
    vv::Prefs::deleteKey(keys::pushDate.name);
    vv::LocalNotifications::cancelAll();
    common::gameLog("push disabled");
}

// Asking changes the answer: the first call on a day stores today's stamp and leaves
// RewardReceived false, and a second call that day sets it to true.
void PushNotificationController::checkIfRewardReceived() {
    const std::string today = common::todayStamp();
    if (today == Profile::everyDayHearts()) {
        RewardReceived = true;
        return;
    }
    Profile::set(keys::everyDayHearts, today);
    RewardReceived = false;
}

// Relies on RewardReceived, so checkIfRewardReceived has to run first. A delivered notification
// counts as pending too. The replacement is due a day from now, gets a new stored id and needs the
// channel that start registers; the stored push day stays as it is.
void PushNotificationController::CheckNotificaitonStatus(int id) {
    const vv::NotificationStatus status = vv::LocalNotifications::status(id);
    const bool pending = status == vv::NotificationStatus::Scheduled || status == vv::NotificationStatus::Delivered;
    if (!pending || !RewardReceived) return;
    common::gameLog("reward received, no need push notification");
    vv::LocalNotifications::cancel(id);
    SendNotification();
}

} // namespace velvane::economy
