#pragma once
// The shop of "Levels": the popup "Shop" (five lines, the heart pack, the reset, a turning
// preview of the rider and cart in the bought skins beside the next ones, and the skins
// carousel "SkinsPanel"), opened by opener.
namespace vv {
class Button;
class GameObject;
} // namespace vv
namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

struct EconomyValues;

void buildShopPanel(vv::GameObject& canvas, vv::Button& opener, ride::UI_levels& menu, const EconomyValues& values);

} // namespace velvane::content
