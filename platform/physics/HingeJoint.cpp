#include "platform/physics/HingeJoint.h"

#include <algorithm>

#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

namespace {

// Bullet's hinge turns about the z axis of its frames; ours turn about x.
const btTransform kAxisToZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));

const btHingeConstraint* hingeOf(const detail::JointState* state) {
    if (!state || !state->built) return nullptr;
    return static_cast<const btHingeConstraint*>(state->build.constraint.get());
}

// The hinge's axis in the world, and the turn rate about it of body A relative to body B, rad/s.
float turnRate(const btHingeConstraint& hinge, btVector3& axis) {
    const btRigidBody& a = hinge.getRigidBodyA();
    const btRigidBody& b = hinge.getRigidBodyB();
    axis = a.getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
}

} // namespace

void HingeJoint::setUseLimits(bool use) {
    m_useLimits = use;
    changed();
}
void HingeJoint::setLimits(const JointLimits& limits) {
    m_limits = limits;
    changed();
}
// Motor and spring are applied in every step; they need no rebuild.
void HingeJoint::setUseMotor(bool use) { m_useMotor = use; }
void HingeJoint::setMotor(const JointMotor& motor) { m_motor = motor; }
void HingeJoint::setUseSpring(bool use) { m_useSpring = use; }
void HingeJoint::setSpring(const JointSpring& spring) { m_spring = spring; }

void HingeJoint::build(detail::JointBuild& build) const {
    // Bullet's hinge angle is the turn of body A relative to body B, as ours is.
    auto hinge = std::make_unique<btHingeConstraint>(*build.a, *build.b, build.frameA * kAxisToZ,
                                                     build.frameB * kAxisToZ, false);
    if (m_useLimits) {
        const float low = std::clamp(std::min(m_limits.min, m_limits.max), -180.0f, 180.0f) * mathf::kDeg2Rad;
        const float high = std::clamp(std::max(m_limits.min, m_limits.max), -180.0f, 180.0f) * mathf::kDeg2Rad;
        hinge->setLimit(low, high, 0.9f, 0.3f, 1.0f - std::clamp(m_limits.bounciness, 0.0f, 1.0f) * 0.5f);
    }
    build.constraint = std::move(hinge);
}

void HingeJoint::step(detail::JointBuild& build, float dt) const {
    auto& hinge = static_cast<btHingeConstraint&>(*build.constraint);
    if (m_useMotor)
        hinge.enableAngularMotor(true, m_motor.targetVelocity * mathf::kDeg2Rad, std::max(m_motor.force, 0.0f) * dt);
    else
        hinge.enableAngularMotor(false, 0, 0);
    if (!m_useSpring) return;
    btVector3 axis;
    const float rate = turnRate(hinge, axis);
    const float angle = hinge.getHingeAngle();
    const float torque = m_spring.spring * (m_spring.targetPosition * mathf::kDeg2Rad - angle) - m_spring.damper * rate;
    build.a->applyTorque(axis * torque);
    build.a->activate();
    if (!build.b->isStaticOrKinematicObject()) {
        build.b->applyTorque(-axis * torque);
        build.b->activate();
    }
}

float HingeJoint::angle() const {
    const btHingeConstraint* hinge = hingeOf(state());
    return hinge ? const_cast<btHingeConstraint*>(hinge)->getHingeAngle() * mathf::kRad2Deg : 0.0f;
}

float HingeJoint::velocity() const {
    const btHingeConstraint* hinge = hingeOf(state());
    if (!hinge) return 0;
    btVector3 axis;
    return turnRate(*hinge, axis) * mathf::kRad2Deg;
}

} // namespace vv
