/*
 * Turns a click into a stored state, a picture and a volume. The stored key is the truth and m_on
 * follows only the picture, so Toggle reads the key while TogglePicture flips m_on alone. Sound
 * changes at once through the listener; music goes through a routine that needs an AudioSource on
 * the music object.
 */
#include "economy/MenuSoundButtons.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "economy/backgroundMusic.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace velvane::economy {

using common::Profile;
namespace keys = common::keys;

namespace {
const common::IntKey& keyOf(KitSwitchButton::Kind kind) {
    return kind == KitSwitchButton::Kind::Sound ? keys::menuSoundOn : keys::menuMusicOn;
}
} // namespace

void KitSwitchButton::start() {
    if (!Profile::has(keyOf(kind))) Profile::set(keyOf(kind), 1);
    show(Profile::get(keyOf(kind)) != 0);
}

void KitSwitchButton::show(bool on) {
    m_on = on;
    if (onPicture) onPicture->setActive(on);
    if (offPicture) offPicture->setActive(!on);
}

void KitSwitchButton::TogglePicture() { show(!m_on); }

void KitSwitchButton::Toggle() {
    // Taken from the key and not from m_on, which TogglePicture may have flipped without storing
    // anything.
    const bool on = Profile::get(keyOf(kind)) == 0;
    Profile::set(keyOf(kind), on ? 1 : 0);
    show(on);
    if (kind == Kind::Sound) {
        vv::AudioListener::setVolume(on ? 1.0f : 0.0f);
        return;
    }
    if (!music)
        if (backgroundMusic* found = engine().findObjectOfType<backgroundMusic>()) music = &found->gameObject();
    if (!music || !music->getComponent<vv::AudioSource>()) {
        common::gameWarning("music button: no background music object to fade");
        return;
    }
    // An earlier fade has to stop first, or two routines would write the same volume. The new one
    // starts from wherever the old one left it.
    stopAllRoutines();
    startRoutine(fade(on ? 1.0f : 0.0f));
}

vv::Routine KitSwitchButton::fade(float to) {
    vv::Ref<vv::AudioSource> source = music ? music->getComponent<vv::AudioSource>() : nullptr;
    if (!source) co_return;
    const float from = source->volume;
    // Unscaled time keeps the fade running while game time stands still. From 1 to 0 over 0.5 s, t
    // = 0.125 gives 1 - 0.25 = 0.75. With fadeSeconds at 0 the loop is skipped, so nothing is
    // divided by it.
    for (float t = 0; t < fadeSeconds; t += engine().time().unscaledDeltaTime) {
        if (!source) co_return;
        source->volume = from + (to - from) * (t / fadeSeconds);
        co_await vv::nextFrame();
    }
    // The loop ends without writing the end value, so the exact target is set here.
    if (source) source->volume = to;
}

} // namespace velvane::economy
