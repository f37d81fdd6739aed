#pragma once
// The prize wheel of "Levels": the popup "WheelPanel" (the wheel, its pointer, the spin button,
// the day's notice, the reward popup) and its opener "OpenWheel"; and the daily notice
// "Notification" with its hearts button and its advert offer "Ads"; and the no-hearts popups'
// trade of coins for 5 hearts, "buyButton".
namespace vv {
class GameObject;
}
namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

struct EconomyValues;

void buildWheelPanel(vv::GameObject& canvas, ride::UI_levels& menu, const EconomyValues& values);
void buildDailyNotice(vv::GameObject& canvas, vv::GameObject& menuObject, const EconomyValues& values);
// Puts the trade at the foot of a no-hearts popup; closing it is the trade's last step.
void addHeartsTrade(vv::GameObject& popup, int price);

} // namespace velvane::content
