#include "platform/physics/Collider.h"

#include <algorithm>
#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

namespace {
std::atomic<uint64_t> g_nextColliderId{1};
}

Collider::Collider() : m_creationId(g_nextColliderId++) {}

Collider::Collider(const Collider& other)
    : Component(other), m_isTrigger(other.m_isTrigger), m_material(other.m_material), m_creationId(g_nextColliderId++) {}

Collider::~Collider() {
    if (m_state)
        if (PhysicsWorld* world = PhysicsWorld::current()) world->removeCollider(*this);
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

void Collider::setState(std::unique_ptr<detail::ColliderState> state) { m_state = std::move(state); }

void Collider::changed() {
    if (!m_state) return;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->impl().colliderChanged(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (m_state && m_state->mode != detail::ColliderMode::Unplaced) return m_state->owner;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world || !m_state) return Bounds{transform().position(), {}};
    world->sync();
    btVector3 min, max;
    switch (m_state->mode) {
    case detail::ColliderMode::Standalone:
        m_state->object->getCollisionShape()->getAabb(m_state->object->getWorldTransform(), min, max);
        break;
    case detail::ColliderMode::Child: {
        const detail::BodyState& body = *m_state->owner->state();
        const auto& children = body.children;
        const auto it = std::find(children.begin(), children.end(), this);
        if (it == children.end()) return Bounds{transform().position(), {}};
        const int index = static_cast<int>(it - children.begin());
        m_state->shape.shape->getAabb(body.body->getWorldTransform() * body.compound->getChildTransform(index), min, max);
        break;
    }
    case detail::ColliderMode::Wheel: {
        const auto& wheel = static_cast<const WheelCollider&>(*this);
        Vector3 position;
        Quaternion rotation;
        wheel.getWorldPose(position, rotation);
        const Vector3 r = Vector3::one() * wheel.radius();
        return Bounds::fromMinMax(position - r, position + r);
    }
    default:
        return Bounds{transform().position(), {}};
    }
    return Bounds::fromMinMax(detail::fromBt(min), detail::fromBt(max));
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }

Transform& Collision::transform() const { return collider->transform(); }

} // namespace vv
