#pragma once
// Engine-internal, for the physics module's own sources: the one door between the physics
// components and the live world's Bullet side. Components report here as they come, go and
// change (each call does nothing without a world); the backend reaches the components' private
// state through the accessors. Nothing here names a Bullet type.
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vv::backend {
struct WorldImpl;
struct BodyState;
struct ColliderState;
struct JointState;
} // namespace vv::backend

namespace vv::detail {

struct PhysicsAccess {
    // Reports from the components (PhysicsWorld.cpp).
    static void attach(Rigidbody& body);
    static void detach(Rigidbody& body);
    static void settingsChanged(Rigidbody& body, bool kinematicChanged);
    // Its colliders' layout or its centre of mass changed: rebuilt before the next query or step.
    static void layoutChanged(Rigidbody& body);
    static void attach(Collider& collider);
    static void detach(Collider& collider);
    static void changed(Collider& collider);
    static void attach(Joint& joint);
    static void detach(Joint& joint);
    static void changed(Joint& joint);
    // Brings the live world up to date with the scene before a read of derived values.
    static void sync();

    // The live world's Bullet side, or nullptr.
    static backend::WorldImpl* world() {
        PhysicsWorld* w = PhysicsWorld::current();
        return w ? w->m_impl.get() : nullptr;
    }

    // Each component's state in the world; the world allocates and frees it.
    static backend::BodyState* state(const Rigidbody& body) { return body.m_state; }
    static backend::ColliderState* state(const Collider& collider) { return collider.m_state; }
    static backend::JointState* state(const Joint& joint) { return joint.m_state; }
    static void setState(Rigidbody& body, backend::BodyState* state) { body.m_state = state; }
    static void setState(Collider& collider, backend::ColliderState* state) { collider.m_state = state; }
    static void setState(Joint& joint, backend::JointState* state) { joint.m_state = state; }

    // A body leaving the world keeps its velocities for when it joins one again.
    static void keepVelocities(Rigidbody& body, Vector3 linear, Vector3 angular) {
        body.m_velocity = linear;
        body.m_angularVelocity = angular;
    }
    static bool hasExplicitCenterOfMass(const Rigidbody& body) { return body.m_explicitCenterOfMass; }
    // Written when the world computes the connected anchor.
    static void setConnectedAnchor(Joint& joint, Vector3 anchor) { joint.m_connectedAnchor = anchor; }
    // What the last step found under a wheel.
    static auto& runtime(WheelCollider& wheel) { return wheel.m_runtime; }
    static const auto& runtime(const WheelCollider& wheel) { return wheel.m_runtime; }
};

} // namespace vv::detail
