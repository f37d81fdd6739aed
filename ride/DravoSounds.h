#pragma once
// The cart's sounds: the rocket loops while boosting, wheels and frame roll with the speed
// while on the ground, and the win, loss and exclamation cues.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace vv {
class AudioClip;
class AudioSource;
} // namespace vv

namespace velvane::ride {

class DravoController;

class DravoSounds : public vv::Behaviour<DravoSounds> {
public:
    vv::Ref<vv::AudioSource> aus1, aus2, aus3, aus4;
    std::shared_ptr<vv::AudioClip> rocket_sound, wheels_sound, metal_bend_sound, breaking_sound, win_sound, loose_sound;
    std::vector<std::shared_ptr<vv::AudioClip>> doh;

    void start() override;
    void update() override;

    void PlayWinSound();
    void PlayLoosSound();
    void PlayDoh();
    void PlayBreakingSound();

private:
    vv::Ref<DravoController> m_controller;
};

} // namespace velvane::ride
