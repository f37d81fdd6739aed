/*
 * Gives colliders their creation ids and links them to the physics side: enabling attaches a
 * collider, disabling or destroying it detaches it, and changed() reports new settings only while
 * m_state is set.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

namespace {
// Atomic, so colliders made on different threads still get distinct ids; the first gets 1.
std::atomic<uint64_t> g_nextColliderId{1};
}

Collider::Collider() : m_creationId(g_nextColliderId++) {}

// The copy takes a new id and starts with a null m_state, as that state belongs to the original.
Collider::Collider(const Collider& other)
    : Component(other), m_isTrigger(other.m_isTrigger), m_material(other.m_material), m_creationId(g_nextColliderId++) {}

Collider::~Collider() {
    if (m_state) detail::PhysicsAccess::detach(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    changed();
}

void Collider::setMaterial(const PhysicMaterial& material) {
    m_material = material;
    changed();
}

void Collider::changed() {
    if (m_state) detail::PhysicsAccess::changed(*this);
}

void Collider::onEnable() { detail::PhysicsAccess::attach(*this); }

void Collider::onDisable() { detail::PhysicsAccess::detach(*this); }

// Requires collider to be set; it is dereferenced without a check.
GameObject& Collision::gameObject() const { return collider->gameObject(); }

Transform& Collision::transform() const { return collider->transform(); }

} // namespace vv
