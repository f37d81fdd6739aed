/*
 * Decides which Bullet collision objects may pair up and finds the engine data behind them. Bullet
 * hands over two proxies, their user pointers lead to ObjectInfo, and the pair rule then weighs
 * owner, motion and layer. The same record maps a hit part back to its Collider. A hash over the
 * parent chain lets callers notice that an object moved or was reparented.
 */
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

bool pairAllowed(const ObjectInfo& a, const ObjectInfo& b, const LayerMatrix& layers) {
    // Parts and triggers of the same body are not tested against each other.
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    // Solid kinematic or static pairs make no contacts; a trigger reports any body.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return layers.collide(a.layer, b.layer);
}

const ObjectInfo* infoOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ObjectInfo* a = infoOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectInfo* b = infoOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0;
    return pairAllowed(*a, *b, *layers);
}

Collider* colliderOf(const ObjectInfo& info, int part) {
    if (!info.compound) return info.collider;
    const BodyState* state = info.body ? stateOf(*info.body) : nullptr;
    // The part number is the child index in the compound shape, which rebuildBody() fills in the
    // order of children.
    if (!state || part < 0 || part >= static_cast<int>(state->children.size())) return nullptr;
    return state->children[static_cast<size_t>(part)];
}

uint64_t chainSignature(const GameObject& object, const GameObject* stopAt) {
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash = 1469598103934665603ull;
    // Stops before stopAt, so an object that is itself stopAt yields just the starting constant.
    for (const GameObject* o = &object; o && o != stopAt; o = o->parent()) {
        hash = (hash ^ o->transform().changeCount()) * kPrime;
        // The address counts too, so a new parent with the same change count still shows.
        hash = (hash ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o))) * kPrime;
    }
    return hash;
}

} // namespace vv::backend
