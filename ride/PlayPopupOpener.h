#pragma once
// A level button of the menu. OpenPopup (its click): with a heart or more it clones the level
// popup onto m_canvas, shows the button's stars and the level, and writes the level into the
// carrier (tag "lvl"); with none it logs "You do not have hearts" and clones the no-hearts
// popup. The clones are kit Popups: they open over the dimmed background by themselves.
#include "platform/core/Component.h"

namespace velvane::ride {

class levelSelected;

class PlayPopupOpener : public vv::Behaviour<PlayPopupOpener> {
public:
    vv::Ref<vv::GameObject> popupTemplate;
    vv::Ref<vv::GameObject> NoHeartsTemplate;
    vv::Ref<vv::GameObject> m_canvas;
    int starsObtained = 0;
    int level = 0; // zero-based
    vv::Ref<levelSelected> levelScript;

    void OpenPopup();

private:
    vv::GameObject* openOnCanvas(const vv::Ref<vv::GameObject>& popup, const char* what);
};

} // namespace velvane::ride
