#pragma once
// The rewarded adverts' screens. In "Levels": the OpenAdverts button, the advert window
// "Adverts" (ViewAdsPanel with the coins and hearts offers, kinds 1 and 2, the cool-down of
// its AdsTimer, the notices), the confirmations, and PlayRewardedAds with ADInitializator on
// the menu object. In a ride: kind 4 on the loss popup with its cool-down, and AdsInGame on
// the pause popup. The daily notice's "Ads" button (built before) asks for kind 3, and
// addAdvertHeartsOffer() gives a no-hearts popup a kind 2 offer above its trade.
namespace vv {
class Button;
class GameObject;
} // namespace vv
namespace velvane::economy {
class PlayRewardedAds;
}
namespace velvane::ride {
class SessionManager;
}

namespace velvane::content {
struct EconomyValues;
}

namespace velvane::content::scenes {

struct RideHud;

economy::PlayRewardedAds& buildLevelsAdverts(vv::GameObject& canvas, vv::GameObject& menuObject,
                                             const EconomyValues& values);
void addAdvertHeartsOffer(vv::GameObject& popup);
void buildRideAdverts(RideHud& hud, ride::SessionManager& session, const EconomyValues& values);

} // namespace velvane::content::scenes
