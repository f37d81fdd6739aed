/*
 * Repeats one trap's push at random intervals, with the next wait held in moment.
 */
#include "ride/TrapPushDelay.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace velvane::ride {

void TrapPushDelay::awake() {
    anim = gameObject().getComponent<vv::Animator>();
    aus = gameObject().getComponent<vv::AudioSource>();
}

void TrapPushDelay::start() {
    moment = vv::Random::shared().range(time_min, time_max);
    startRoutine(push());
}

vv::Routine TrapPushDelay::push() {
    while (gameObject().activeInHierarchy()) {
        co_await vv::seconds(moment);
        if (anim) anim->setTrigger("push");
        // The animation's length is added so a push can finish before the next: with the defaults
        // this wait is 2 to 4 seconds, while the first is 1 to 3.
        moment = vv::Random::shared().range(time_min, time_max) + animation_lenght;
        if (aus) aus->playOneShot(sound1);
    }
}

} // namespace velvane::ride
