/*
 * The two methods meet in the stored sound flag: TurnAudioTo writes it, and fixedUpdate reads it
 * back to pick the icon, so the toggle touches no icon itself.
 */
#include "economy/soundStatus.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "economy/SoundSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace velvane::economy {

using common::Profile;
namespace keys = common::keys;

void soundStatus::fixedUpdate() {
    if (gameObject().scene().buildIndex() != 0) return;
    if (!SoundON) SoundON = engine().findWithTag("on");
    if (!SoundOFF) SoundOFF = engine().findWithTag("off");
    if (!SoundON || !SoundOFF) return;
    const bool on = Profile::soundOn() != 0;
    SoundON->setActive(on);
    SoundOFF->setActive(!on);
}

void soundStatus::TurnAudioTo() {
    SoundSettings* live = SoundSettings::instance.get();
    // Tested before any write, so a refused toggle leaves flag and volume as they were.
    if (!live || !live->aus) {
        common::gameWarning("soundStatus: no live SoundSettings with music, nothing switched");
        return;
    }
    // Derived from the stored flag, not from isAudioOn, which starts false: 0 gives true, 1 gives
    // false.
    isAudioOn = Profile::soundOn() == 0;
    Profile::set(keys::soundOn, isAudioOn ? 1 : 0);
    vv::AudioListener::setVolume(isAudioOn ? 1.0f : 0.0f);
    live->aus->mute = !isAudioOn;
    live->aus->setEnabled(isAudioOn);
}

} // namespace velvane::economy
