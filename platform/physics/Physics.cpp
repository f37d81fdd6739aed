/*
 * Forwards scene queries and global settings to the current PhysicsWorld, which is looked up again
 * on each call, so no pointer outlives a world. Each function has its own answer for when there is
 * no world.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vv {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// Needs a hit with a collider: this and transform() dereference it, while rigidbody() accepts null
// and also returns null for a collider without a body.
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

namespace Physics {

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    // Without a world the && stops here, so the result is false and hit keeps its old contents.
    return world && world->raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->raycastAll(ray, maxDistance, layerMask, hitTriggers) : std::vector<RaycastHit>{};
}

void ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->ignoreLayerCollision(layerA, layerB, ignore);
}

bool getIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsWorld* world = PhysicsWorld::current();
    return world && world->getIgnoreLayerCollision(layerA, layerB);
}

// With no world the inner call gives false, so every pair of layers counts as colliding.
bool layersCollide(int layerA, int layerB) { return !getIgnoreLayerCollision(layerA, layerB); }

Vector3 gravity() {
    PhysicsWorld* world = PhysicsWorld::current();
    // The fallback equals the gravity a new world starts with.
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void setGravity(Vector3 g) {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->setGravity(g);
}

} // namespace Physics

} // namespace vv
