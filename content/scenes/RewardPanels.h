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

// The openers "OpenShop" and "OpenWheel" and the daily notice, among the menu's own buttons;
// then, built last, the shop and the wheel, so that an open panel covers every button.
struct EconomyOpeners {
    vv::Button* shop = nullptr;
    vv::Button* wheel = nullptr;
};
EconomyOpeners buildEconomyOpeners(vv::GameObject& canvas, vv::GameObject& menuObject);
void buildEconomyPanels(vv::GameObject& canvas, const EconomyOpeners& openers, ride::UI_levels& menu);
void buildWheelPanel(vv::GameObject& canvas, vv::Button& opener, ride::UI_levels& menu, const EconomyValues& values);
void buildDailyNotice(vv::GameObject& canvas, vv::GameObject& menuObject, const EconomyValues& values);
// Puts the trade at the foot of a no-hearts popup; closing it is the trade's last step.
void addHeartsTrade(vv::GameObject& popup, int price);

} // namespace velvane::content
