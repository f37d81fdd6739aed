/*
 * Opens a level's popup, or the no-hearts popup, when asked. Hearts are checked first, then the
 * level carrier, then the template and canvas. The level is written to the carrier only after the
 * popup has been cloned, so a failed opening leaves the earlier choice in place.
 */
#include "ride/PlayPopupOpener.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "ride/PlayPopup.h"
#include "ride/levelSelected.h"

namespace velvane::ride {

void PlayPopupOpener::OpenPopup() {
    if (common::Profile::hearts() < 1) {
        common::gameLog("You do not have hearts");
        openOnCanvas(NoHeartsTemplate, "NoHeartsTemplate");
        return;
    }
    const vv::GameObject* carrier = engine().findWithTag("lvl");
    // Looked up again on each opening that passes the hearts check, and cleared if no carrier is
    // found, so an earlier one is not reused.
    levelScript = carrier ? carrier->getComponent<levelSelected>() : nullptr;
    if (!levelScript) {
        common::gameWarning(common::concat("PlayPopupOpener: no level carrier (tag lvl); level ", level + 1,
                                           " does not open"));
        return;
    }
    vv::GameObject* popup = openOnCanvas(popupTemplate, "popupTemplate");
    if (!popup) return;
    if (PlayPopup* play = popup->getComponent<PlayPopup>()) {
        play->SetAchievedStars(starsObtained);
        play->setTextLevel(level);
    }
    levelScript->level = level;
    levelScript->shown = false;
}

vv::GameObject* PlayPopupOpener::openOnCanvas(const vv::Ref<vv::GameObject>& popup, const char* what) {
    if (!popup || !m_canvas) {
        common::gameWarning(std::string("PlayPopupOpener on ") + gameObject().path() + ": no " +
                            (m_canvas ? what : "m_canvas") + " to open");
        return nullptr;
    }
    vv::GameObject& clone = engine().instantiate(*popup, m_canvas.get());
    // Activated explicitly, so the template itself can stay inactive.
    clone.setActive(true);
    return &clone;
}

} // namespace velvane::ride
