#pragma once
// A rigid body: the object moves under forces, gravity and contacts, and the physics step
// writes its pose back into the transform. Colliders on the object and its children (up to
// another body) give it its shape; mass spreads over their volume, which also gives the default
// centre of mass and inertia. Units: kg, m, s, N, rad/s. Velocities read and write the live
// body; forces added between steps act in the next step. Invalid input (zero or negative mass,
// NaN or infinite values) is logged and ignored.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {

namespace backend {
struct BodyState;
}
namespace detail {
struct PhysicsAccess;
}

enum class ForceMode {
    Force,          // N, over the step, scaled by mass
    Acceleration,   // m/s², over the step, ignores mass
    Impulse,        // N·s, at once, scaled by mass
    VelocityChange, // m/s, at once, ignores mass
};

// Freezes motion along / about world axes; combine with |.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void setMass(float kilograms);
    Vector3 velocity() const;
    void setVelocity(Vector3 metresPerSecond);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);
    // A kinematic body follows its transform (or movePosition) and pushes dynamic bodies.
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void setConstraints(RigidbodyConstraints constraints);
    // Linear and angular drag, 1/s: velocity falls by about drag × dt each step.
    float drag() const { return m_drag; }
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);
    CollisionDetectionMode collisionDetectionMode() const { return m_detection; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // Centre of mass in the object's local space; set it to override the one from the colliders.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void resetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Pose of the body (the object's world pose, as of the last step or move).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body in the next step: a kinematic body sweeps there pushing what it meets,
    // a dynamic body is placed there keeping its velocity.
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend struct detail::PhysicsAccess;
    void markCompoundDirty(); // its shape or mass layout must be rebuilt before the next query or step
    void settingsChanged(bool kinematicChanged = false);

    float m_mass = 1.0f;
    bool m_isKinematic = false;
    bool m_useGravity = true;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    float m_maxAngularVelocity = 7.0f;
    CollisionDetectionMode m_detection = CollisionDetectionMode::Discrete;
    bool m_explicitCenterOfMass = false;
    Vector3 m_centerOfMass;
    // Values given before the body joined a physics world.
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    backend::BodyState* m_state = nullptr; // the live world's side of the body, owned by the world
};

} // namespace vv
