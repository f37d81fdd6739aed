/*
 * Turns physics contacts into two events, passing itself along so a listener knows which zone was
 * touched. It keeps no state, so a repeated contact raises its event again.
 */
#include "ride/Hitbox.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace velvane::ride {

void Hitbox::onTriggerEnter(vv::Collider& other) {
    if (other.gameObject().compareTag("finish")) OnGetFinish.invoke(*this);
}

void Hitbox::onCollisionEnter(const vv::Collision& collision) {
    const vv::GameObject& other = collision.gameObject();
    if (other.compareTag("dravo") || other.compareTag("player") || other.compareTag("TC")) return;
    OnHitObstacle.invoke(*this);
}

} // namespace velvane::ride
