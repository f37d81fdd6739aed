/*
 * Loads a scene through a fade, on a call or at start. When a lives check finds no hearts, it
 * shows the no-hearts popup instead.
 */
#include "ride/SceneTransition.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "platform/ui/Popup.h"
#include "platform/ui/SceneFader.h"

namespace velvane::ride {

void SceneTransition::start() {
    if (AutoLoad) PerformTransition();
}

void SceneTransition::PerformTransition() {
    common::gameLog("pressed");
    // Reset before the hearts check, so a slowed or paused game runs normally again on either
    // path.
    engine().setTimeScale(1);
    if (NeedsLivesCheck && common::Profile::hearts() <= 0) {
        if (!NoHeartsPopup) {
            common::gameWarning("SceneTransition on " + gameObject().path() + ": no hearts and no NoHeartsPopup to show");
            return;
        }
        if (vv::Popup* popup = NoHeartsPopup->getComponent<vv::Popup>())
            popup->open();
        else
            NoHeartsPopup->setActive(true);
        return;
    }
    vv::SceneFader::loadScene(engine(), scene, duration, color);
}

} // namespace velvane::ride
