/*
 * Links two sliders to the live SoundSettings: a routine fills them once from the profile, and
 * later changes are turned into off flags and passed on. Until the routine has set SS, a change is
 * only logged.
 */
#include "economy/SoundSettingsUI.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "economy/SoundSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace velvane::economy {

using common::Profile;

void SoundSettingsUI::start() { startRoutine(findSettings()); }

vv::Routine SoundSettingsUI::findSettings() {
    while (!SoundSettings::instance) co_await vv::nextFrame();
    SS = SoundSettings::instance.get();
    const int stored[] = {Profile::musicOn(), Profile::soundOn()};
    for (size_t i = 0; i < 2 && i < Sliders.size(); ++i)
        if (Sliders[i]) Sliders[i]->setValueWithoutNotify(static_cast<float>(stored[i]));
}

void SoundSettingsUI::SliderChanged(int indx) {
    if (indx != 0 && indx != 1) return;
    const size_t i = static_cast<size_t>(indx);
    if (!SS || i >= Sliders.size() || !Sliders[i]) {
        common::gameWarning("SoundSettingsUI on " + gameObject().path() + ": no SoundSettings or slider yet");
        return;
    }
    // The setters take true for off, so exactly 0 gives true and a value such as 0.5 or 1 gives
    // false.
    const bool off = Sliders[i]->value() == 0;
    if (indx == 1)
        SS->SetSound(off);
    else
        SS->SetMusic(off);
}

} // namespace velvane::economy
