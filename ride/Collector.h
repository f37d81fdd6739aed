#pragma once
// The one collector of a ride scene: wires every pickup present when it is enabled, raises
// OnPickupSomething for each pickup, plays the pickup's sound and, when particles are
// allowed, leaves a clone of the pickup's effect where it was taken.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector.h"
#include "ride/CollectableType.h"

namespace vv {
class AudioClip;
class AudioSource;
} // namespace vv

namespace velvane::ride {

class Collectable;
class SessionManager;

class Collector : public vv::Behaviour<Collector> {
public:
    static inline thread_local vv::Ref<Collector> instance; // of this thread's engine

    std::vector<vv::Ref<Collectable>> _collectables;
    std::shared_ptr<vv::AudioClip> PowerClip;
    std::shared_ptr<vv::AudioClip> CoinClip;
    vv::Ref<vv::GameObject> PowerEffects;
    vv::Ref<vv::GameObject> CoinEffects;
    vv::Event<CollectableType> OnPickupSomething;
    bool ParticlesAllowed = true;
    vv::Ref<SessionManager> SM;
    vv::Ref<vv::AudioSource> aus;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void handlePickup(Collectable& collectable);
    void spawnEffect(const vv::Ref<vv::GameObject>& effect, vv::Vector3 position);

    std::vector<vv::Subscription> m_subscriptions;
};

} // namespace velvane::ride
