#pragma once
// A volume slider on "sound_on": at start it shows the stored value without calling its
// handler and looks up the kit's sound button at the path "SoundButton/Button" (an object
// "Button" under one named "SoundButton", anywhere; may be absent). SwitchSound(), its handler, sets the listener volume to the slider's value, stores
// it as an integer and flips the found button's picture.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class GameObject;
class Slider;
} // namespace vv

namespace velvane::economy {

class SoundManager : public vv::Behaviour<SoundManager> {
public:
    vv::Ref<vv::Slider> m_soundSlider;
    vv::Ref<vv::GameObject> m_soundButton;

    void start() override;
    void SwitchSound();
};

} // namespace velvane::economy
