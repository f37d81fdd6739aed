#include "platform/physics/Physics.h"

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

namespace {

// Bit b of g_ignored[a]: layers a and b do not collide. Shared by every world of the process.
uint32_t g_ignored[32] = {};

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

} // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

namespace Physics {

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return false;
    world->sync();
    return world->impl().raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return {};
    world->sync();
    return world->impl().raycastAll(ray, maxDistance, layerMask, hitTriggers);
}

void ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        log::error("Physics.ignoreLayerCollision: layers must be between 0 and 31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        g_ignored[layerA] |= bitB;
        g_ignored[layerB] |= bitA;
    } else {
        g_ignored[layerA] &= ~bitB;
        g_ignored[layerB] &= ~bitA;
    }
    if (PhysicsWorld* world = PhysicsWorld::current()) world->impl().refreshFilters();
}

bool getIgnoreLayerCollision(int layerA, int layerB) {
    return validLayer(layerA) && validLayer(layerB) && ((g_ignored[layerA] >> layerB) & 1u);
}

bool layersCollide(int layerA, int layerB) { return !getIgnoreLayerCollision(layerA, layerB); }

Vector3 gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void setGravity(Vector3 g) {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->setGravity(g);
}

} // namespace Physics

} // namespace vv
