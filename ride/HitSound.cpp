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
} // namespace

void HitSound::start() {
    if (vv::GameObject* tc = engine().findWithTag("TC")) m_controller = tc->getComponent<DravoController>();
}

void HitSound::onTriggerEnter(vv::Collider& other) {
    const vv::GameObject& object = other.gameObject();
    if (object.compareTag("player") || object.compareTag("dravo") || object.compareTag("finish")) return;
    const std::string& name = object.name();
    if (contains(name, "Coin") || contains(name, "Power") || name == "portal") return;
    common::gameLog(name + " makes sound");
    if (SoundPlayed) startRoutine(impact(name));
}

vv::Routine HitSound::impact(std::string name) {
    SoundPlayed = false;
    if (aus) {
        const float speed = m_controller ? m_controller->cur_speed : 0.0f;
        aus->volume = contains(name, "hammer") || contains(name, "pusher")
                          ? 1.0f
                          : vv::mathf::clamp(speed * SoundMultiplier, 0.0f, 1.0f);
        if (!aus->isPlaying()) aus->playOneShot(hitSound);
        while (aus && aus->isPlaying()) co_await vv::nextFrame();
    }
    SoundPlayed = true;
}

} // namespace velvane::ride
