#pragma once
// The rewarded adverts of the level menu (LevelsScene true) and of the ride. It is the game's
// advert service (common::AdvertService, registered from awake until destroyed) and listens to
// the platform's adverts. ShowRewardedVideo(kind) shows the placement when it is ready; a video
// watched to its end pays that kind:
//   1 "coins" + GoldReward, 2 "hearts" + HeartsReward, 3 "hearts" + 30 (each with its notice
//   of NotificationForAdsViewed and the menu counters refreshed), 4 "hearts" + 10 and the scene
//   reloaded, 5 the stored "cur_level" skipped (score 0, one star) and the scene reloaded;
// any other logs "REWARD NOT RECEIVED, RewardIndxSelected = null". Then every kind starts the
// cool-down of the AdsTimer on this object and hides ViewAdsPanel. Only a video this component
// asked for pays it, once; skipped, failed and not-ready adverts pay nothing.
#include <string>
#include <vector>

#include "common/AdvertService.h"
#include "platform/core/Component.h"
#include "platform/services/RewardedAds.h"

namespace vv {
class Button;
class Text;
} // namespace vv
namespace velvane::ride {
class UI_levels;
}

namespace velvane::economy {

class PlayRewardedAds : public vv::Behaviour<PlayRewardedAds>, public common::AdvertService, public vv::AdvertListener {
public:
    static constexpr int kDailyHearts = 30;
    static constexpr int kRideHearts = 10;

    std::string gameId;
    std::string mySurfacingId = "rewardedVideo";
    bool LevelsScene = true;
    vv::Ref<vv::GameObject> ViewAdsPanel;
    vv::Ref<vv::Button> AdsButtonGold;
    vv::Ref<vv::Button> AdsButtonHearts;
    vv::Ref<vv::Button> AdsButtonEveryDayHearts;
    vv::Ref<vv::Button> AdsButtonHeartsInGame;
    vv::Ref<vv::Text> tWait;
    vv::Ref<vv::Text> tNoSkip;
    vv::Ref<vv::Text> tNoAds;
    vv::Ref<vv::GameObject> ErrorToShow;
    int GoldReward = 150;
    int HeartsReward = 5;
    std::vector<vv::Ref<vv::GameObject>> NotificationForAdsViewed;
    vv::Ref<ride::UI_levels> UIlevels;
    int RewardIndxSelected = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowRewardedVideo(int rewardIndx) override;

    void onAdvertReady(const std::string& placement) override;
    void onAdvertError(const std::string& placement, const std::string& message) override;
    void onAdvertStarted(const std::string& placement) override;
    void onAdvertFinished(const std::string& placement, vv::AdvertResult result) override;

private:
    void updateButtons();
    void pay();
    void confirm(size_t notice);
    void reload();
    bool m_requested = false;
};

} // namespace velvane::economy
