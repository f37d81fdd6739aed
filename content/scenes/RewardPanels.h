#pragma once
// The prize wheel of "Levels": the popup "WheelPanel" (the wheel, its pointer, the spin button,
// the day's notice, the reward popup, each segment's odds) opened by opener; and the daily notice
// "Notification" with its hearts button and its advert offer "Ads"; and the no-hearts popups'
// trade of coins for 5 hearts, "buyButton".
namespace vv {
class Button;
class GameObject;
} // namespace vv
namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

struct EconomyValues;

// The openers "OpenShop" and "OpenWheel", the shop, the wheel and the daily notice.
void buildEconomyPanels(vv::GameObject& canvas, vv::GameObject& menuObject, ride::UI_levels& menu);
void buildWheelPanel(vv::GameObject& canvas, vv::Button& opener, ride::UI_levels& menu, const EconomyValues& values);
void buildDailyNotice(vv::GameObject& canvas, vv::GameObject& menuObject, const EconomyValues& values);
// Puts the trade at the foot of a no-hearts popup; closing it is the trade's last step.
void addHeartsTrade(vv::GameObject& popup, int price);

} // namespace velvane::content
