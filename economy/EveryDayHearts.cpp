/*
 * Offers hearts once a calendar day. start compares today's stamp with the stored one and, on a
 * new day, opens the offer; GatherReward then pays it at most once, guarded by m_unpaid.
 */
#include "economy/EveryDayHearts.h"

#include "common/DayStamp.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Saturating.h"
#include "economy/Closing.h"
#include "platform/core/Engine.h"
#include "ride/UI_levels.h"

namespace velvane::economy {

void EveryDayHearts::start() {
    if (vv::GameObject* script = engine().findWithTag("script")) UIlevels = script->getComponent<ride::UI_levels>();
    const std::string today = common::todayStamp();
    if (today == common::Profile::everyDayHearts()) return;
    // Stored as the offer is made, so another start on the same day ends at the check above.
    common::Profile::set(common::keys::everyDayHearts, today);
    if (Notification) Notification->setActive(true);
    if (Ads) Ads->setActive(true);
    m_unpaid = true;
}

void EveryDayHearts::GatherReward() {
    if (!m_unpaid) {
        common::gameWarning("EveryDayHearts: today's hearts are already gathered");
        return;
    }
    // Cleared before paying, so a second press only logs a warning.
    m_unpaid = false;
    common::Profile::set(common::keys::hearts, common::addSaturated(common::Profile::hearts(), rewardAmount));
    // Comes after the new count is stored, so the menu can show it.
    if (UIlevels) UIlevels->UpdateCoinsCount();
    close(Notification.get());
}

} // namespace velvane::economy
