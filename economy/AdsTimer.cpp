/*
 * Keeps the end of the wait as text in the profile and derives everything shown from it. setTimer
 * only writes that text; setDiffence reads it back on each step, so a new wait takes effect
 * without further signalling. fixedUpdate then switches the panels by the resulting diff.
 */
#include "economy/AdsTimer.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "economy/Cooldown.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace velvane::economy {

void AdsTimer::setTimer() {
    const std::string end = vv::formatDefault(vv::clock::now().addSeconds(static_cast<double>(minutesDelay) * 60));
    common::Profile::set(common::keys::nextAdReadyOn, end);
    common::gameLog("setup timer to " + end);
}

void AdsTimer::setDiffence() {
    if (const auto stored = common::Profile::nextAdReadyOn()) {
        if (const auto parsed = vv::parseDefault(*stored)) {
            // With nothing stored, date keeps its initial value far in the past, which gives a
            // negative diff and no wait.
            date = *parsed;
        } else if (*stored != m_reportedText) {
            m_reportedText = *stored;
            common::gameWarning("NextAdReadyOn '" + *stored + "' is no date-time; the adverts are not held back");
            date = {1, 1, 1, 0, 0, 0};
        }
    }
    const CooldownView view = cooldownAt(date, vv::clock::now(), vv::clock::fraction(), minutesDelay);
    if (view.cutTo) {
        date = *view.cutTo;
        const std::string end = vv::formatDefault(date);
        // Once stored, the cut end is within the limit on the next step, so neither the cut nor
        // its warning repeats.
        common::Profile::set(common::keys::nextAdReadyOn, end);
        common::gameWarning("the advert cool-down ran past " + common::concat(minutesDelay) +
                            " minutes (the clock went back); it ends at " + end);
    }
    diff = view.secondsLeft;
    if (text_timer && text_timer->text != view.text) text_timer->text = view.text;
}

void AdsTimer::fixedUpdate() {
    if (!AdsWindow || !AdsWindow->activeInHierarchy()) return;
    // Must come first, since the panels below depend on the diff it sets.
    setDiffence();
    const bool waiting = diff > 0;
    if (timerPanel && timerPanel->activeSelf() != waiting) timerPanel->setActive(waiting);
    if (AdsButtons && AdsButtons->activeSelf() == waiting) AdsButtons->setActive(!waiting);
}

} // namespace velvane::economy
