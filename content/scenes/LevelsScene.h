#pragma once
// The level menu "Levels": one canvas "Canvas" (1280x720 reference) holding
//   HeartsPanel/Hearts, CoinsPanel/Coins   the balance counters
//   Pages/Levels/Level1..Level30           the level buttons, one a built road, three pages
//                                          of ten paged by the LevelScene on "Pages"; Prev,
//                                          Next, PageText
//   Reset, ResetConfirm/Yes|No             the hard reset, asked first
//   SkipLevel                              the advert skip (dimmed without an advert service)
//   Info/Confirm                           the welcome panel, open until confirmed
// the level popup and the no-hearts popup (clones of the templates under the inactive
// "Templates", opened onto "Canvas" as PlayPopup(Clone) and NoHeartsPopup(Clone) with Play and
// Close), the menu object "Menu" (tag "script", UI_levels) and the level carrier (tag "lvl").
namespace vv {
class Scene;
}

namespace velvane::content {

void buildLevelsScene(vv::Scene& scene);

} // namespace velvane::content
