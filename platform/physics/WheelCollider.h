#pragma once
// A wheel on a body: a ray from the wheel's centre along the object's local down finds the
// ground; a spring-damper suspension carries the body and the tyre pushes it along the ground.
// The wheel sits on a child object of the Rigidbody; the object's local forward (+Z, turned by
// steerAngle about local up) is the rolling direction, local right (+X) the axle.
//   centre         top of the suspension travel (wheel centre when fully compressed), local
//   suspensionDistance  travel below the centre, metres; the ray is that plus the radius long
//   suspensionSpring    spring N/m, damper N·s/m, targetPosition = where the body's weight rests
//                  as a fraction of travel (1 = fully extended, 0 = fully compressed); the
//                  suspension pushes along the wheel's up, never pulls
//   friction       extremumValue × stiffness is the tyre's grip coefficient; grip cancels
//                  sliding within grip × load, forwards and sideways together
//   motorTorque / brakeTorque  N·m at the axle; a strong enough brake holds the body still
//   wheelDampingRate  rolling resistance, N·m·s per rad/s of spin
// Forces are computed every physics step before the solver, from the body's state at the start
// of the step; the result (grounded, hit, spin) is readable after it.
#include "platform/physics/Collider.h"
#include "platform/math/Quaternion.h"

namespace vv {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

struct WheelSuspensionSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Where a grounded wheel touches the ground, as of the last step.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;        // suspension force, N
    float forwardSlip = 0;  // m/s of sliding along forwardDir
    float sidewaysSlip = 0; // m/s of sliding along sidewaysDir
    Collider* collider = nullptr;
};

class WheelCollider : public Behaviour<WheelCollider, Collider> {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 center) { m_center = center; }
    float radius() const { return m_radius; }
    void setRadius(float metres);
    float suspensionDistance() const { return m_suspensionDistance; }
    void setSuspensionDistance(float metres);
    const WheelSuspensionSpring& suspensionSpring() const { return m_spring; }
    void setSuspensionSpring(const WheelSuspensionSpring& spring);
    const WheelFrictionCurve& forwardFriction() const { return m_forwardFriction; }
    void setForwardFriction(const WheelFrictionCurve& curve) { m_forwardFriction = curve; }
    const WheelFrictionCurve& sidewaysFriction() const { return m_sidewaysFriction; }
    void setSidewaysFriction(const WheelFrictionCurve& curve) { m_sidewaysFriction = curve; }
    // Mass of the wheel (kg), for its spin; wheelDampingRate slows the spin and the rolling.
    float wheelMass() const { return m_wheelMass; }
    void setWheelMass(float kilograms);
    float wheelDampingRate() const { return m_dampingRate; }
    void setWheelDampingRate(float rate);

    float motorTorque() const { return m_motorTorque; }
    void setMotorTorque(float newtonMetres);
    float brakeTorque() const { return m_brakeTorque; }
    void setBrakeTorque(float newtonMetres);
    // Degrees about the wheel's local up.
    float steerAngle() const { return m_steerAngle; }
    void setSteerAngle(float degrees);

    // Results of the last step.
    bool isGrounded() const { return m_runtime.grounded; }
    bool getGroundHit(WheelHit& hit) const;
    // Revolutions per minute, positive when rolling forwards.
    float rpm() const;
    // World pose of the wheel's visual: centre on the suspension, turned by steering and spin.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;

private:
    friend struct detail::PhysicsAccess;

    // Written by the physics world each step; a copy starts afresh.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) : Runtime() {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool grounded = false;
        float extension = -1;      // metres below the centre; -1 before the first step
        float angularVelocity = 0; // rad/s about the axle
        float spinDegrees = 0;
        WheelHit hit;
    };

    Vector3 m_center;
    float m_radius = 0.5f;
    float m_suspensionDistance = 0.3f;
    WheelSuspensionSpring m_spring;
    WheelFrictionCurve m_forwardFriction;
    WheelFrictionCurve m_sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float m_wheelMass = 20.0f;
    float m_dampingRate = 0.25f;
    float m_motorTorque = 0;
    float m_brakeTorque = 0;
    float m_steerAngle = 0;
    Runtime m_runtime;
};

} // namespace vv
