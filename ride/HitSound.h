#pragma once
// The impact sound: solid scenery entering its trigger plays a hit whose loudness follows the
// cart's speed (traps, and their parts, always at full volume); trigger zones make no sound;
// one impact at a time.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class AudioClip;
class AudioSource;
} // namespace vv

namespace velvane::ride {

class DravoController;

class HitSound : public vv::Behaviour<HitSound> {
public:
    std::shared_ptr<vv::AudioClip> hitSound;
    vv::Ref<vv::AudioSource> aus;
    bool SoundPlayed = true;
    float SoundMultiplier = 0.2f;

    void start() override;
    void onTriggerEnter(vv::Collider& other) override;

private:
    vv::Routine impact(std::string name);
    vv::Ref<DravoController> m_controller;
};

} // namespace velvane::ride
