/*
 * Ties one slider to the listener's volume and to a stored flag: start() shows the flag on the
 * slider and finds the kit button, then each SwitchSound() pushes the slider's value out to
 * listener, profile and picture.
 */
#include "economy/SoundManager.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "economy/MenuSoundButtons.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace velvane::economy {

using common::Profile;

void SoundManager::start() {
    m_soundSlider = gameObject().getComponent<vv::Slider>();
    if (m_soundSlider) m_soundSlider->setValueWithoutNotify(static_cast<float>(Profile::menuSoundOn()));
    // The path names the button and its parent, wherever they hang.
    for (KitSwitchButton* kit : engine().findObjectsOfType<KitSwitchButton>()) {
        // The parent is tested before its name is read, since a button at the root has none. If
        // several buttons match, the last one found is kept.
        const vv::GameObject* parent = kit->gameObject().parent();
        if (kit->gameObject().name() == "Button" && parent && parent->name() == "SoundButton") m_soundButton = &kit->gameObject();
    }
}

void SoundManager::SwitchSound() {
    if (!m_soundSlider) {
        common::gameWarning("SoundManager on " + gameObject().path() + ": no slider");
        return;
    }
    const float value = m_soundSlider->value();
    vv::AudioListener::setVolume(value);
    Profile::set(common::keys::menuSoundOn, static_cast<int>(value));
    // Both the button object and its component are optional; without them the volume and the key
    // still change.
    if (m_soundButton)
        if (KitSwitchButton* button = m_soundButton->getComponent<KitSwitchButton>()) button->TogglePicture();
}

} // namespace velvane::economy
