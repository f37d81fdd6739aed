#pragma once
// The daily notice of "Levels": before the first frame, when today's day stamp differs from
// "EveryDayHearts" (missing reads "null"), it stores today's stamp and shows Notification
// and its advert offer Ads. GatherReward, the notice's button, pays rewardAmount hearts once
// per notice shown, refreshes the menu's counters and closes the notice; later presses pay
// nothing.
#include "platform/core/Component.h"

namespace velvane::ride {
class UI_levels;
}

namespace velvane::economy {

class EveryDayHearts : public vv::Behaviour<EveryDayHearts> {
public:
    vv::Ref<vv::GameObject> Notification;
    vv::Ref<vv::GameObject> Ads;
    vv::Ref<ride::UI_levels> UIlevels;
    int rewardAmount = 0;

    void start() override;

    void GatherReward();

private:
    bool m_unpaid = false; // a notice is showing and has not paid yet
};

} // namespace velvane::economy
