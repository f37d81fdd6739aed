/*
 * Plays one hit sound at a time for what the cart runs into. A contact is filtered by tag, trigger
 * flag and name, then handed to a routine that sets the volume and plays the clip. SoundPlayed is
 * the gate between the two: the routine clears it when it begins and sets it when the source is
 * silent again, so contacts in between are dropped, not queued.
 */
#include "ride/HitSound.h"

#include "common/GameLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "ride/DravoController.h"

namespace velvane::ride {
namespace {
bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Matching is case-sensitive and works anywhere in the name: "hammer_2" is a trap, "Hammer" is
// not.
bool isTrap(const std::string& name) { return contains(name, "hammer") || contains(name, "pusher"); }

// A trap's colliders may sit on its parts ("arm", "head"): the sound is the trap's.
const std::string& soundingName(const vv::GameObject& object) {
    for (const vv::GameObject* o = &object; o; o = o->parent())
        if (isTrap(o->name())) return o->name();
    return object.name();
}
} // namespace

void HitSound::start() {
    if (vv::GameObject* tc = engine().findWithTag("TC")) m_controller = tc->getComponent<DravoController>();
}

void HitSound::onTriggerEnter(vv::Collider& other) {
    const vv::GameObject& object = other.gameObject();
    if (object.compareTag("player") || object.compareTag("dravo") || object.compareTag("finish")) return;
    // Zones (pads, pickups, the finish) are rolled through, not hit.
    if (other.isTrigger()) return;
    const std::string& name = soundingName(object);
    if (contains(name, "Coin") || contains(name, "Power") || name == "portal") return;
    common::gameLog(name + " makes sound");
    if (SoundPlayed) startRoutine(impact(name));
}

vv::Routine HitSound::impact(std::string name) {
    SoundPlayed = false;
    if (aus) {
        const float speed = m_controller ? m_controller->cur_speed : 0.0f;
        // With the multiplier at 0.2, speed 3 gives 0.6 and speeds above 5 give full volume;
        // without a controller the speed counts as 0.
        aus->volume = isTrap(name) ? 1.0f : vv::mathf::clamp(speed * SoundMultiplier, 0.0f, 1.0f);
        if (!aus->isPlaying()) aus->playOneShot(hitSound);
        while (aus && aus->isPlaying()) co_await vv::nextFrame();
    }
    SoundPlayed = true;
}

} // namespace velvane::ride
