#pragma once
// "Canvas/PopupWin/Share" on the built-in win popup: the screenshot and the share sheet
// (sharing/ShareButton).
namespace velvane::content::scenes {

struct RideHud;

void addResultShare(const RideHud& hud);

} // namespace velvane::content::scenes
