#pragma once
// The online side of the level menu "Levels", under its canvas "Canvas":
//   RankingButton (Icon)          opens the leaderboard "Leaderboard" (Close); online only
//   NoConnection                  the icon shown while the device has no network
// and, on the menu object, the connectivity check and the guard that dims the online-only
// buttons while it is off.
namespace vv {
class GameObject;
}

namespace velvane::ride {
class UI_levels;
}

namespace velvane::content {

void buildLevelsOnline(vv::GameObject& canvas, vv::GameObject& menuObject, ride::UI_levels& menu);

} // namespace velvane::content
