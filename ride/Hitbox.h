#pragma once
// A hit zone on a collider whose contact ends a ride (the rider's body). It reports an
// obstacle (a collision with anything not tagged "dravo", "player" or "TC") and the finish
// line (a trigger contact with a collider tagged "finish"); the ride manager decides.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace velvane::ride {

class Hitbox : public vv::Behaviour<Hitbox> {
public:
    vv::Event<Hitbox&> OnHitObstacle;
    vv::Event<Hitbox&> OnGetFinish;

    void onTriggerEnter(vv::Collider& other) override;
    void onCollisionEnter(const vv::Collision& collision) override;
};

} // namespace velvane::ride
