/*
 * Keeps one music object per thread and applies the two stored switches at different places: sound
 * sets the listener's volume, music only the mute flag of its own source. awake() first settles
 * which copy lives, then starts a track and applies the switches.
 */
#include "economy/SoundSettings.h"

#include <random>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ui/Popup.h"

namespace velvane::economy {

using common::Profile;
namespace keys = common::keys;

thread_local vv::Ref<SoundSettings> SoundSettings::instance;

void SoundSettings::awake() {
    if (instance && instance.get() != this) {
        // Checked before any track starts: this copy only passes on its scene's panel.
        if (settings) instance->settings = settings;
        // The return keeps this copy from taking over instance or starting a second track.
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
    if (!aus) aus = gameObject().getComponent<vv::AudioSource>();
    // Started even while music is off: SetMusic() only lifts the mute and never calls play().
    playTrack();
    isAudioOn = Profile::soundOn() != 0;
    vv::AudioListener::setVolume(isAudioOn ? 1.0f : 0.0f);
    isMusicOn = Profile::musicOn() != 0;
    if (aus) aus->mute = !isMusicOn;
}

void SoundSettings::playTrack() {
    if (!aus) {
        common::gameWarning("SoundSettings on " + gameObject().path() + ": no audio source, no music");
        return;
    }
    if (bgTracks.empty()) {
        common::gameWarning("SoundSettings on " + gameObject().path() + ": no background tracks, no music");
        return;
    }
    // A generator of its own: the ride's seeded stream stays the same with or without music.
    thread_local vv::Random picker(std::random_device{}());
    // The upper bound is exclusive, so three tracks give 0, 1 or 2. The empty list was turned away
    // above.
    const int pick = picker.range(0, static_cast<int>(bgTracks.size()));
    aus->clip = bgTracks[static_cast<size_t>(pick)];
    aus->loop = true;
    // Created before its source is enabled: the source starts it then.
    aus->playOnAwake = true;
    aus->play();
}

// The argument is the reverse of the stored key: true writes 0 and silences the listener, false
// writes 1 and restores full volume.
void SoundSettings::SetSound(bool state) {
    Profile::set(keys::soundOn, state ? 0 : 1);
    isAudioOn = !state;
    vv::AudioListener::setVolume(state ? 0.0f : 1.0f);
}

void SoundSettings::SetMusic(bool state) {
    Profile::set(keys::musicOn, state ? 0 : 1);
    isMusicOn = !state;
    if (aus) aus->mute = state;
}

void SoundSettings::OpenSettings() {
    if (!settings) {
        common::gameWarning("SoundSettings: no settings panel in this scene");
        return;
    }
    // A panel with a Popup is opened through it; one without is just activated.
    if (vv::Popup* popup = settings->getComponent<vv::Popup>())
        popup->open();
    else
        settings->setActive(true);
}

} // namespace velvane::economy
