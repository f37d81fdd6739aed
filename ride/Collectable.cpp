/*
 * Tells the listeners of OnPickup at once and destroys the object later; wasPickedUp is set before
 * both, so a second player collider entering in between is ignored.
 */
#include "ride/Collectable.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace velvane::ride {

void Collectable::onTriggerEnter(vv::Collider& other) {
    if (!other.gameObject().compareTag("player") || wasPickedUp) return;
    wasPickedUp = true;
    OnPickup.invoke(*this);
    startRoutine(destroyAfterPickup());
}

vv::Routine Collectable::destroyAfterPickup() {
    co_await vv::seconds(0.1);
    engine().destroy(gameObject());
}

} // namespace velvane::ride
