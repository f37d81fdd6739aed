/*
 * Carries one advert request from a button to its reward. ShowRewardedVideo remembers the kind and
 * raises m_requested, the platform answers through the listener methods, and onAdvertFinished
 * lowers the flag before pay reads the remembered kind. Rewards go straight to the stored profile;
 * the menu then refreshes its counters through confirm, while the ride's kinds reload the scene.
 * Buttons follow the readiness of the single placement.
 */
#include "economy/PlayRewardedAds.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Saturating.h"
#include "economy/AdsTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/UI_levels.h"

namespace velvane::economy {
namespace {

void show(const vv::Ref<vv::Text>& text, bool shown) {
    if (text) text->gameObject().setActive(shown);
}

void interactable(const vv::Ref<vv::Button>& button, bool on) {
    if (button) button->setInteractable(on);
}

// The sum is saturated, so a balance near the top of the int range does not wrap to a negative
// one.
void addTo(common::IntKey key, int amount) { common::Profile::set(key, common::addSaturated(common::Profile::get(key), amount)); }

} // namespace

void PlayRewardedAds::awake() { common::AdvertService::registerService(this); }

void PlayRewardedAds::start() {
    if (LevelsScene) {
        show(tNoSkip, false);
        updateButtons();
        vv::GameObject* script = engine().findWithTag("script");
        UIlevels = script ? script->getComponent<ride::UI_levels>() : nullptr;
        // Payment does not depend on this script: without it confirm only skips the refresh of the
        // counters.
        if (!UIlevels) common::gameError("UI levels script not found by tag script");
        show(tNoAds, false);
    }
    // Listening starts before initialize, so a ready report that comes during initialization is
    // not missed. When the service is already running, the ride's button is set here; the menu's
    // buttons were set above.
    vv::RewardedAds::addListener(*this);
    if (!vv::RewardedAds::isInitialized())
        vv::RewardedAds::initialize(gameId, false);
    else if (!LevelsScene)
        updateButtons();
}

void PlayRewardedAds::onDestroy() {
    vv::RewardedAds::removeListener(*this);
    // Clears the registration only if it is still this object's. Another instance may have
    // registered in the meantime, and it must stay registered.
    if (common::AdvertService::registered() == this) common::AdvertService::registerService(nullptr);
}

void PlayRewardedAds::updateButtons() {
    const bool ready = vv::RewardedAds::isReady(mySurfacingId);
    if (LevelsScene) {
        interactable(AdsButtonGold, ready);
        interactable(AdsButtonHearts, ready);
        interactable(AdsButtonEveryDayHearts, ready);
    } else {
        interactable(AdsButtonHeartsInGame, ready);
    }
}

void PlayRewardedAds::ShowRewardedVideo(int rewardIndx) {
    RewardIndxSelected = rewardIndx;
    if (vv::RewardedAds::isReady(mySurfacingId)) {
        // Raised before show, so a callback that arrives while show is still running already finds
        // the request.
        m_requested = true;
        vv::RewardedAds::show(mySurfacingId);
        return;
    }
    if (LevelsScene) show(tNoAds, true);
    common::gameLog("sorry ad not ready yet, try later");
}

void PlayRewardedAds::onAdvertReady(const std::string& placement) {
    if (placement == mySurfacingId) updateButtons();
}

void PlayRewardedAds::onAdvertError(const std::string&, const std::string&) {
    // Drops the request, so a finish report that follows the error pays nothing.
    m_requested = false;
    common::gameWarning("The ad did not finished ERROR");
    if (ErrorToShow) ErrorToShow->setActive(true);
    show(tWait, false);
}

void PlayRewardedAds::onAdvertStarted(const std::string&) {
    if (m_requested) common::gameWarning("ADS video started");
}

void PlayRewardedAds::onAdvertFinished(const std::string&, vv::AdvertResult result) {
    if (!m_requested) return;
    // Lowered before the result is looked at: a second report for the same video stops at the
    // check above, whatever the first one led to.
    m_requested = false;
    common::gameLog(common::concat("ad finished, RewardIndxSelected = ", RewardIndxSelected));
    if (result == vv::AdvertResult::Failed) {
        show(tNoAds, true);
        common::gameWarning("The ad did not finish due to an error.");
        return;
    }
    if (result == vv::AdvertResult::Skipped) {
        show(tNoSkip, true);
        common::gameWarning("The ad did not finish due to SKIP");
        return;
    }
    // Reached when the result is neither failed nor skipped. The cool-down and the hiding of the
    // panel below do not ask whether pay gave anything, so they also follow a kind 5 that finds no
    // level to skip.
    pay();
    if (auto* timer = gameObject().getComponent<AdsTimer>()) timer->setTimer();
    if (ViewAdsPanel) ViewAdsPanel->setActive(false);
}

void PlayRewardedAds::pay() {
    using namespace common;
    switch (RewardIndxSelected) {
    case 1:
        addTo(keys::coins, GoldReward);
        confirm(0);
        break;
    case 2:
        addTo(keys::hearts, HeartsReward);
        confirm(1);
        break;
    case 3:
        addTo(keys::hearts, kDailyHearts);
        confirm(2);
        break;
    case 4:
        addTo(keys::hearts, kRideHearts);
        reload();
        break;
    case 5: {
        // Read once, because the writes below move the key on. At cur_level 4, level 4 gets score
        // 0 and one star, and cur_level becomes 5.
        const int c = Profile::curLevel();
        if (c > kLastSkippableLevel || c < 0) {
            gameWarning(concat("no level to skip at cur_level ", c, "; nothing is paid"));
            break;
        }
        Profile::setLevelScore(c, 0);
        Profile::setLevelStars(c, 1);
        Profile::set(keys::curLevel, c + 1);
        reload();
        break;
    }
    default:
        gameLog("REWARD NOT RECEIVED, RewardIndxSelected = null");
    }
}

// The notice is the reward kind less one, so kind 3 shows entry 2. A short list or an empty entry
// shows no notice, but the counters still refresh. Call it after the reward is stored, as pay
// does.
void PlayRewardedAds::confirm(size_t notice) {
    if (notice < NotificationForAdsViewed.size() && NotificationForAdsViewed[notice])
        NotificationForAdsViewed[notice]->setActive(true);
    if (UIlevels) UIlevels->UpdateCoinsCount();
}

void PlayRewardedAds::reload() { engine().loadScene(engine().activeScene().name()); }

} // namespace velvane::economy
