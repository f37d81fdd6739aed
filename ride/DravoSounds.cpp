/*
 * Polls the cart's controller each frame and matches three sources to it: aus1 for the rocket,
 * aus2 and aus3 for rolling. Each sound is a one-shot started again when its source falls silent,
 * which makes a loop. aus4 stands apart and plays the single sounds requested through the Play
 * methods.
 */
#include "ride/DravoSounds.h"

#include "common/GameLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "ride/DravoController.h"

namespace velvane::ride {

void DravoSounds::start() { m_controller = gameObject().getComponent<DravoController>(); }

void DravoSounds::update() {
    // With the controller or one of the three sources missing, none of the continuous sounds is
    // updated.
    if (!m_controller || !aus1 || !aus2 || !aus3) return;
    if (!m_controller->isForce)
        aus1->stop();
    else if (!aus1->isPlaying())
        aus1->playOneShot(rocket_sound);
    if (m_controller->isFly()) {
        aus2->stop();
        aus3->stop();
        return;
    }
    // The volume grows with speed and reaches its ceiling of 0.4 at 16 m/s; 8 m/s gives 0.2.
    const float volume = vv::mathf::clamp(m_controller->cur_speed / 40.0f, 0.0f, 0.4f);
    aus2->volume = volume;
    aus3->volume = volume;
    // aus2 speaks for both sources, so aus3 starts again only together with it.
    if (!aus2->isPlaying()) {
        aus2->playOneShot(wheels_sound);
        aus3->playOneShot(metal_bend_sound);
    }
}

void DravoSounds::PlayWinSound() {
    if (aus4) aus4->playOneShot(win_sound);
}

void DravoSounds::PlayLoosSound() {
    common::gameLog("play loose sound");
    if (aus4) aus4->playOneShot(loose_sound);
}

void DravoSounds::PlayDoh() {
    if (!aus4 || doh.empty()) return;
    aus4->playOneShot(doh[static_cast<size_t>(vv::Random::shared().range(0, static_cast<int>(doh.size())))]);
}

void DravoSounds::PlayBreakingSound() {
    // While aus4 is still playing, the squeal is dropped rather than queued.
    if (aus4 && !aus4->isPlaying()) aus4->playOneShot(breaking_sound);
}

} // namespace velvane::ride
