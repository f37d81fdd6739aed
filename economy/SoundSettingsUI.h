#pragma once
// The settings panel's two switches, sliders from 0 to 1: entry 0 music, entry 1 sound. At
// start a routine waits frame by frame for the live SoundSettings, then shows "musicON" and
// "soundON" on them without calling their handlers; SliderChanged(i) is their handler.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vv {
class Slider;
}

namespace velvane::economy {

class SoundSettings;

class SoundSettingsUI : public vv::Behaviour<SoundSettingsUI> {
public:
    std::vector<vv::Ref<vv::Slider>> Sliders;
    vv::Ref<SoundSettings> SS;

    void SliderChanged(int indx);
    void start() override;

private:
    vv::Routine findSettings();
};

} // namespace velvane::economy
