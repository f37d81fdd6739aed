#pragma once
// The daily reminder: on the first start of each day it replaces the pending local notification
// by one due a calendar day later ("Your daily pack of lives ready"), and marks the day in
// "PushDate"; later starts that day leave it. "pushAllowed" (1 allowed, 0 forbidden; stored 1 on
// the first start) follows the settings toggle toogleAllowPush: off cancels every notification
// and forgets "PushDate", so switching on again schedules at the next start, even the same day.
// checkIfRewardReceived and CheckNotificaitonStatus are operations no screen calls.
#include "platform/core/Component.h"

namespace vv {
class Toggle;
}

namespace velvane::economy {

class PushNotificationController : public vv::Behaviour<PushNotificationController> {
public:
    static constexpr const char* kChannelId = "channel_id";

    vv::Ref<vv::Toggle> toogleAllowPush;
    bool RewardReceived = false;

    void start() override;

    void InitializeNotification();
    void SendNotification();
    void ChangePushAccess(bool allowed);
    void checkIfRewardReceived();
    void CheckNotificaitonStatus(int id);
};

} // namespace velvane::economy
