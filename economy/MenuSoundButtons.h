#pragma once
// The menu kit's own sound and music buttons, on the keys "sound_on" and "music_on" (apart
// from "soundON" / "musicON"). Each shows its key's state with an on and an off picture; when
// the menu starts a missing key is stored as 1, and nothing else happens until a click. A click
// flips the key: the sound button sets the listener volume, the music button fades the volume
// of the music object's source (`music`, the object with backgroundMusic) over fadeSeconds.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vv {
class GameObject;
}

namespace velvane::economy {

class KitSwitchButton : public vv::Behaviour<KitSwitchButton> {
public:
    enum class Kind { Sound, Music };
    Kind kind = Kind::Sound;
    vv::Ref<vv::GameObject> onPicture, offPicture;
    vv::Ref<vv::GameObject> music; // found by its backgroundMusic component when not set
    float fadeSeconds = 0.5f;

    void start() override;
    void Toggle();
    // Flips the picture only (SoundManager's slider drives the volume itself).
    void TogglePicture();

private:
    void show(bool on);
    vv::Routine fade(float to);
    bool m_on = true;
};

} // namespace velvane::economy
