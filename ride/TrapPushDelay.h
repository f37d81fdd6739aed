#pragma once
// A pusher trap: after a random pause it fires its animator's "push" and plays its sound, for
// as long as its object is active.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Animator;
class AudioClip;
class AudioSource;
} // namespace vv

namespace velvane::ride {

class TrapPushDelay : public vv::Behaviour<TrapPushDelay> {
public:
    float time_min = 1;
    float time_max = 3;
    float animation_lenght = 1;
    float moment = 0;
    vv::Ref<vv::AudioSource> aus;
    std::shared_ptr<vv::AudioClip> sound1;
    vv::Ref<vv::Animator> anim;

    void awake() override;
    void start() override;

private:
    vv::Routine push();
};

} // namespace velvane::ride
