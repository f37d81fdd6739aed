#pragma once
// The online side of the level menu "Levels", under its canvas "Canvas":
//   RankingButton (Icon)          opens the leaderboard (content/scenes/LevelsBoard.h); online only
//   NoConnection                  the icon shown while the device has no network
// and, on the menu object, the connectivity check and the guard that dims the online-only
// buttons while it is off (the cup, and the canvas's Community button built before); then the account side (content/scenes/LevelsAccount.h) on top.
namespace vv {
class GameObject;
class Scene;
} // namespace vv

namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

void buildLevelsOnline(vv::Scene& scene, vv::GameObject& canvas, vv::GameObject& menuObject, ride::UI_levels& menu);

} // namespace velvane::content
