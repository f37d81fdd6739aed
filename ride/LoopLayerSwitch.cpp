/*
 * Moves the cart to this switch's layer when it enters the trigger. The layer change takes effect
 * through the two pairs of layers that awake stops from colliding.
 */
#include "ride/LoopLayerSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::ride {
namespace {

// Children are set too, since each object carries its own layer.
void setLayerBelow(vv::GameObject& object, int layer) {
    object.setLayer(layer);
    for (vv::GameObject* c : object.children()) setLayerBelow(*c, layer);
}

} // namespace

void LoopLayerSwitch::awake() {
    vv::Physics::ignoreLayerCollision(kCartInLoop, kLoopSecondHalf);
    vv::Physics::ignoreLayerCollision(kCartLeavingLoop, kLoopFirstHalf);
}

void LoopLayerSwitch::onTriggerEnter(vv::Collider& other) {
    vv::Rigidbody* body = other.attachedRigidbody();
    // The cart's first collider to enter does the switch; later ones find the layer already set.
    if (!body || !body->gameObject().compareTag("TC") || body->gameObject().layer() == cartLayer) return;
    setLayerBelow(body->gameObject(), cartLayer);
}

} // namespace velvane::ride
