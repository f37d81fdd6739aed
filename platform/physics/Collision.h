#pragma once
// What the contact callbacks receive (onCollisionEnter/Stay/Exit). Delivered on the main thread
// after the physics step that found the contact; every value is from the receiver's side:
// `collider` is the other collider, normals point from the other collider towards the receiver.
#include <vector>

#include "platform/math/Vector.h"

namespace vv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;            // world position, midway between the two surfaces
    Vector3 normal;           // unit, from the other collider towards this one
    float separation = 0;     // metres, negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body; nullptr for a static collider
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity; // other body's velocity minus the receiver's, m/s, before the step
    Vector3 impulse;          // total impulse the solver applied to the receiver in the step, N·s

    GameObject& gameObject() const; // the other collider's object
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace vv
