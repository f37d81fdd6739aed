/*
 * Offers a rewarded video in exchange for the newest level, using an advert service looked up once
 * in start.
 */
#include "ride/SkipLevel.h"

#include "common/AdvertService.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace velvane::ride {

void SkipLevel::start() {
    ads = common::AdvertService::registered();
    const bool skippable = common::Profile::curLevel() <= common::AdvertService::kLastSkippableLevel;
    if (vv::Button* button = gameObject().getComponent<vv::Button>()) button->setInteractable(ads != nullptr && skippable);
}

void SkipLevel::WatchAdForSkippingLevel() {
    // The pointer stays null when no service was registered by the time start ran.
    if (!ads) {
        common::gameWarning("SkipLevel: no advert service; the level is not skipped");
        return;
    }
    ads->ShowRewardedVideo(common::AdvertService::kSkipLevelReward);
}

} // namespace velvane::ride
