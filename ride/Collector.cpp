/*
 * Relays pickups: onEnable() subscribes handlePickup() to the Collectables found at that moment,
 * and each pickup goes out through OnPickupSomething before its sound and effect. onDisable()
 * drops the subscriptions, and enabling again searches the scene afresh.
 */
#include "ride/Collector.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "ride/Collectable.h"
#include "ride/SessionManager.h"

namespace velvane::ride {

void Collector::awake() { instance = this; }

void Collector::start() { SM = SessionManager::instance; }

void Collector::onEnable() {
    _collectables.clear();
    for (Collectable* c : engine().findObjectsOfType<Collectable>()) {
        _collectables.emplace_back(c);
        // The handler captures this, so the subscriptions must not outlive the collector.
        m_subscriptions.push_back(c->OnPickup.subscribe([this](Collectable& picked) { handlePickup(picked); }));
    }
}

void Collector::onDisable() { m_subscriptions.clear(); }

void Collector::handlePickup(Collectable& collectable) {
    // The burst starts where the pickup is drawn (a coin floats above its object on the road).
    const vv::MeshRenderer* drawn = collectable.gameObject().getComponentInChildren<vv::MeshRenderer>();
    const vv::Vector3 position = drawn ? drawn->bounds().center : collectable.transform().position();
    // Copied before the event is raised, so the choice of sound and effect does not depend on what
    // listeners do to the pickup.
    const CollectableType type = collectable.type;
    OnPickupSomething.invoke(type);
    if (type == CollectableType::Power) {
        if (aus) aus->playOneShot(PowerClip);
        spawnEffect(PowerEffects, position);
    } else {
        if (aus) aus->playOneShot(CoinClip);
        spawnEffect(CoinEffects, position);
    }
}

void Collector::spawnEffect(const vv::Ref<vv::GameObject>& effect, vv::Vector3 position) {
    if (!ParticlesAllowed || !effect) return;
    vv::GameObject& clone = engine().instantiate(*effect);
    clone.transform().setPosition(position);
}

} // namespace velvane::ride
