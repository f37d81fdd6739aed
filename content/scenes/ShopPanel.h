#pragma once
// The shop of "Levels": the popup "Shop" (five lines, the heart pack, the reset, a turning
// preview of the rider and cart in the bought skins, and the skins carousel "SkinsPanel"),
// and its opener button "OpenShop" on the canvas.
namespace vv {
class GameObject;
}
namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

struct EconomyValues;

void buildShopPanel(vv::GameObject& canvas, ride::UI_levels& menu, const EconomyValues& values);

} // namespace velvane::content
