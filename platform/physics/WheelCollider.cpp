/*
 * Validates the wheel's settings and turns the results of the last physics step into values for
 * callers. Setters only store; the physics world writes m_runtime each step, and getGroundHit(),
 * rpm() and getWorldPose() read from it.
 */
#include "platform/physics/WheelCollider.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace vv {

namespace {

// Returns the value if it is finite and at least 0, otherwise logs and returns the fallback.
// Callers pass the current member as fallback and assign the result back, so bad input changes
// nothing.
float checked(const WheelCollider& wheel, const char* what, float value, float fallback) {
    if (std::isfinite(value) && value >= 0) return value;
    log::warning("WheelCollider on " + wheel.gameObject().path() + ": " + what + " " + std::to_string(value) +
                 " is not usable; it stays " + std::to_string(fallback));
    return fallback;
}

} // namespace

void WheelCollider::setRadius(float metres) { m_radius = checked(*this, "radius", metres, m_radius); }

void WheelCollider::setSuspensionDistance(float metres) {
    m_suspensionDistance = checked(*this, "suspension distance", metres, m_suspensionDistance);
}

void WheelCollider::setSuspensionSpring(const WheelSuspensionSpring& spring) {
    // Each field is checked by itself: a NaN damper keeps the old damper while the new spring
    // still takes effect.
    m_spring.spring = checked(*this, "spring", spring.spring, m_spring.spring);
    m_spring.damper = checked(*this, "damper", spring.damper, m_spring.damper);
    m_spring.targetPosition = checked(*this, "target position", spring.targetPosition, m_spring.targetPosition);
}

void WheelCollider::setWheelMass(float kilograms) { m_wheelMass = checked(*this, "mass", kilograms, m_wheelMass); }

void WheelCollider::setWheelDampingRate(float rate) { m_dampingRate = checked(*this, "damping rate", rate, m_dampingRate); }

void WheelCollider::setMotorTorque(float newtonMetres) {
    // Torque may be negative, so checked() is called only for non-finite input, just to log the
    // warning; its result is not needed. setSteerAngle() does the same.
    if (std::isfinite(newtonMetres)) m_motorTorque = newtonMetres;
    else checked(*this, "motor torque", newtonMetres, m_motorTorque);
}

void WheelCollider::setBrakeTorque(float newtonMetres) {
    m_brakeTorque = checked(*this, "brake torque", newtonMetres, m_brakeTorque);
}

void WheelCollider::setSteerAngle(float degrees) {
    if (std::isfinite(degrees)) m_steerAngle = degrees;
    else checked(*this, "steer angle", degrees, m_steerAngle);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // In the air, hit is left untouched.
    if (!m_runtime.grounded) return false;
    hit = m_runtime.hit;
    return true;
}

// Radians per second to turns per minute: 10.47 rad/s × 60 / 6.283 is about 100 rpm.
float WheelCollider::rpm() const { return m_runtime.angularVelocity * 60.0f / (2.0f * mathf::kPi); }

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Quaternion body = t.rotation();
    // A negative extension means no step has run yet, so the wheel is shown hanging at full
    // travel.
    const float extension = m_runtime.extension < 0 ? m_suspensionDistance : m_runtime.extension;
    // The offset uses rotation only, so extension stays in world metres whatever the object's
    // scale.
    position = t.transformPoint(m_center) - body * Vector3::up() * extension;
    rotation = body * Quaternion::euler(m_runtime.spinDegrees, m_steerAngle, 0);
}

} // namespace vv
