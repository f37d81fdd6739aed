/*
 * An endless routine samples the connection check and lets each sample drive two things: a new
 * login when the state turns on, and the look of the buttons. The login's answer arrives through a
 * callback and only sets ISauthentificated, so the buttons follow the connection, not the login.
 */
#include "ride/DisableButtons.h"

#include "common/ConnectionCheck.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/RatingService.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace velvane::ride {

using common::Profile;

void DisableButtons::awake() {
    _check = gameObject().getComponent<common::ConnectionCheck>();
    if (!_check) common::gameWarning("DisableButtons: no connection check on " + gameObject().path() + "; buttons stay as they are");
    if (icons.size() < buttons.size())
        common::gameWarning("DisableButtons: fewer icons than buttons; the buttons without one keep their colour");
    startRoutine(guarding());
}

vv::Routine DisableButtons::guarding() {
    for (;;) {
        // The wait comes first, so the buttons keep their scene state until the first sample a
        // second later.
        co_await vv::seconds(1);
        if (!_check) continue;
        const bool on = _check->InternetIsON;
        if (!previousInternetState && on) reauthenticate();
        showState(on);
        // Stored last, because the test for a change needs the sample of the round before.
        previousInternetState = on;
    }
}

void DisableButtons::reauthenticate() {
    if (!Profile::has(common::keys::login)) {
        common::gameLog("no stored login: no re-authentication");
        return;
    }
    common::RatingService* rating = common::RatingService::registered();
    if (!rating) {
        common::gameLog("re-authentication failed: no rating service");
        return;
    }
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // before writing.
    rating->Auth(Profile::login(), Profile::password(), [self = vv::Ref<DisableButtons>(this)](bool ok) {
        if (self) self->ISauthentificated = ok;
        common::gameLog(ok ? "re-authentication succeeded" : "re-authentication failed");
    });
}

void DisableButtons::showState(bool on) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        if (auto* control = buttons[i]->getComponent<vv::Selectable>()) control->setInteractable(on);
        if (i < icons.size() && icons[i]) icons[i]->color = vv::Color{1, 1, 1, on ? 1.0f : 0.5f};
    }
}

} // namespace velvane::ride
