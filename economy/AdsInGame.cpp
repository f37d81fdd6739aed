/*
 * Links one button to a rewarded video and pays hearts when it completes. The service reports to
 * its listeners, so m_requested records that the video was asked for here: ShowRewardedVideo sets
 * it, and an error or any finish clears it.
 */
#include "economy/AdsInGame.h"

#include <string>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Saturating.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"
#include "ride/UI_controller.h"

namespace velvane::economy {

void AdsInGame::start() {
    if (AdsButton) {
        // The advert may have become ready before this component listens, so the state is read
        // once here and afterwards on each ready call.
        AdsButton->setInteractable(vv::RewardedAds::isReady(mySurfacingId));
        AdsButton->onClick.bind(*this, &AdsInGame::ShowRewardedVideo);
    }
    // Listening starts before initialize, so a ready call made during initialization is not
    // missed.
    vv::RewardedAds::addListener(*this);
    if (!vv::RewardedAds::isInitialized()) vv::RewardedAds::initialize(gameId, false);
}

void AdsInGame::onDestroy() { vv::RewardedAds::removeListener(*this); }

void AdsInGame::ShowRewardedVideo() {
    m_requested = true;
    vv::RewardedAds::show(mySurfacingId);
}

void AdsInGame::onAdvertReady(const std::string& placement) {
    if (placement == mySurfacingId && AdsButton) AdsButton->setInteractable(vv::RewardedAds::isReady(mySurfacingId));
}

void AdsInGame::onAdvertFinished(const std::string&, vv::AdvertResult result) {
    if (!m_requested) return;
    // Cleared before the result is examined, so a failed or skipped video also uses up the
    // request.
    m_requested = false;
    if (result == vv::AdvertResult::Failed) {
        common::gameWarning("The ad did not finish due to an error.");
        return;
    }
    if (result == vv::AdvertResult::Skipped) {
        common::gameWarning("video was skipped");
        return;
    }
    common::gameLog("INVOKED THIS HEARTS");
    // The stored count is the base, and the sum then overwrites the ride's own count, which keeps
    // the two equal.
    const int hearts = common::addSaturated(common::Profile::hearts(), AmountReward);
    common::Profile::set(common::keys::hearts, hearts);
    if (SM) {
        SM->hearts = hearts;
        if (auto* hud = SM->gameObject().getComponent<ride::UI_controller>(); hud && hud->hearts_text)
            hud->hearts_text->text = std::to_string(hearts);
    }
    if (AdParent) AdParent->setActive(false);
}

} // namespace velvane::economy
