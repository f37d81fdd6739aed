/*
 * Holds the current physics world and routes calls from the engine and the components to
 * WorldImpl, which does the work on Bullet. Reports that arrive while there is no world have
 * nothing to act on, and the constructor picks up such components later. Many changes just mark
 * state as out of date; refresh() settles them before a raycast reads the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cassert>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/backend/WorldImpl.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

// One pointer per thread: code on another thread sees null here even while a world exists.
thread_local PhysicsWorld* PhysicsWorld::s_current = nullptr;

namespace {

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : m_engine(engine), m_impl(std::make_unique<backend::WorldImpl>(engine)) {
    assert(!s_current && "one physics world at a time");
    s_current = this;
    engine.addSystem(*this);
    // Adopt the physics components that became active before the world existed.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    engine.forEachActiveObject([&](GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) bodies.push_back(rb);
            if (auto* collider = dynamic_cast<Collider*>(c.get())) colliders.push_back(collider);
            if (auto* joint = dynamic_cast<Joint*>(c.get())) joints.push_back(joint);
        }
    });
    // Bodies go first so that they already have state when colliders look for an owner; joints
    // come last because they tie bodies together.
    for (Rigidbody* rb : bodies) detail::PhysicsAccess::attach(*rb);
    for (Collider* c : colliders) detail::PhysicsAccess::attach(*c);
    for (Joint* j : joints) detail::PhysicsAccess::attach(*j);
}

PhysicsWorld::~PhysicsWorld() {
    // Runs while m_impl is still whole: bodies and colliders lose their state pointers here, and
    // bodies take their last velocities back.
    m_impl->detachAll();
    // The engine may already be gone or replaced, so m_engine is touched only if it is still the
    // current one.
    if (Engine::exists() && &Engine::current() == &m_engine) m_engine.removeSystem(*this);
    s_current = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return s_current; }

Vector3 PhysicsWorld::gravity() const { return backend::fromBt(m_impl->world.getGravity()); }

void PhysicsWorld::setGravity(Vector3 g) {
    if (!detail::isFinite(g)) return;
    m_impl->world.setGravity(backend::toBt(g));
    // Bullet passes over sleeping bodies when world gravity changes. applyBodySettings() sets it
    // on each body and wakes it, so a resting stack responds at once.
    for (Rigidbody* rb : m_impl->bodies) m_impl->applyBodySettings(*rb, false);
}

long long PhysicsWorld::stepCount() const { return m_impl->steps; }

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        log::error("Physics.ignoreLayerCollision: layers must be between 0 and 31, got " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return;
    }
    // Leaving early when nothing changes saves refreshFilters(), which renews the broadphase proxy
    // of each object in the world.
    if (getIgnoreLayerCollision(layerA, layerB) == ignore) return;
    uint32_t* ignored = m_impl->layers.ignored;
    // The matrix is symmetric, so both rows change. Ignoring 3 against 5 sets bit 5 (32) in row 3
    // and bit 3 (8) in row 5.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        ignored[layerA] |= bitB;
        ignored[layerB] |= bitA;
    } else {
        ignored[layerA] &= ~bitB;
        ignored[layerB] &= ~bitA;
    }
    // Pairs Bullet has already found were filtered by the old matrix and must be judged again.
    m_impl->refreshFilters();
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    // An invalid layer gives false, meaning not ignored, and logs nothing.
    return validLayer(layerA) && validLayer(layerB) && !m_impl->layers.collide(layerA, layerB);
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    // Brings in edits made since the last step without advancing time.
    m_impl->refresh(false);
    return m_impl->raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    m_impl->refresh(false);
    return m_impl->raycastAll(ray, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::fixedStep(Engine&, float dtSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dtSeconds > 0)) return;
    m_impl->step(dtSeconds);
}

// ------------------------------------------------------------------ the components' reports

namespace detail {

void PhysicsAccess::attach(Rigidbody& body) {
    // A set m_state means the body is registered already, so a repeated report is dropped instead
    // of creating a second state.
    if (backend::WorldImpl* w = world(); w && !body.m_state) w->addBody(body);
}
void PhysicsAccess::detach(Rigidbody& body) {
    if (backend::WorldImpl* w = world()) w->removeBody(body);
}
void PhysicsAccess::settingsChanged(Rigidbody& body, bool kinematicChanged) {
    if (backend::WorldImpl* w = world()) w->bodySettingsChanged(body, kinematicChanged);
}
void PhysicsAccess::layoutChanged(Rigidbody& body) {
    if (!body.m_state) return;
    // The rebuild waits for refresh(), so several changes before then cost one rebuild; unsettle()
    // keeps refresh() from taking its early exit.
    body.m_state->compoundDirty = true;
    if (backend::WorldImpl* w = world()) w->unsettle();
}
void PhysicsAccess::attach(Collider& collider) {
    if (backend::WorldImpl* w = world(); w && !collider.m_state) w->addCollider(collider);
}
void PhysicsAccess::detach(Collider& collider) {
    if (backend::WorldImpl* w = world()) w->removeCollider(collider);
}
void PhysicsAccess::changed(Collider& collider) {
    // Needs no unsettle(): colliderChanged() queues the collider in pending, which is enough to
    // keep refresh() from returning early.
    if (backend::WorldImpl* w = world()) w->colliderChanged(collider);
}
void PhysicsAccess::attach(Joint& joint) {
    if (backend::WorldImpl* w = world(); w && !joint.m_state) w->addJoint(joint);
}
void PhysicsAccess::detach(Joint& joint) {
    if (backend::WorldImpl* w = world()) w->removeJoint(joint);
}
void PhysicsAccess::changed(Joint& joint) {
    if (!joint.m_state) return;
    joint.m_state->dirty = true;
    if (backend::WorldImpl* w = world()) w->unsettle();
}
void PhysicsAccess::sync() {
    if (backend::WorldImpl* w = world()) w->refresh(false);
}

} // namespace detail

} // namespace vv
