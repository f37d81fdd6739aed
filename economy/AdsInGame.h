#pragma once
// The ride's own advert button (on the pause popup): a video watched to its end pays
// AmountReward hearts into the store, the running ride (SM) and the hearts text of the ride's
// HUD, and hides AdParent. No cool-down either way. Only a video this component asked for
// pays it, once.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/RewardedAds.h"

namespace vv {
class Button;
}
namespace velvane::ride {
class SessionManager;
}

namespace velvane::economy {

class AdsInGame : public vv::Behaviour<AdsInGame>, public vv::AdvertListener {
public:
    vv::Ref<vv::Button> AdsButton;
    vv::Ref<ride::SessionManager> SM;
    vv::Ref<vv::GameObject> AdParent;
    int AmountReward = 3;
    std::string gameId;
    std::string mySurfacingId = "rewardedVideo";

    void start() override;
    void onDestroy() override;
    void ShowRewardedVideo();

    void onAdvertReady(const std::string& placement) override;
    void onAdvertError(const std::string&, const std::string&) override { m_requested = false; }
    void onAdvertStarted(const std::string&) override {}
    void onAdvertFinished(const std::string& placement, vv::AdvertResult result) override;

private:
    bool m_requested = false;
};

} // namespace velvane::economy
