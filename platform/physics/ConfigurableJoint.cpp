/*
 * Turns a configurable joint's settings into a Bullet six-axis spring constraint. build() creates
 * it, sets ranges and bounce for all six axes, then adds springs and motors to the unlocked ones;
 * step() later refreshes the softness of the limits, which depends on the step length. Indices 0
 * to 2 are the linear axes, 3 to 5 the angular ones.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

namespace {

using Motion = ConfigurableJointMotion;

// Bullet's axis ranges: equal ends lock, lower above upper frees.
void range(Motion motion, float low, float high, float& lower, float& upper) {
    // Limited sorts its ends, because a swapped pair would free the axis: low 30 and high -10 give
    // -10 to 30. Free relies on just that with 1 and -1.
    switch (motion) {
    case Motion::Locked: lower = upper = 0; break;
    case Motion::Limited: lower = std::min(low, high); upper = std::max(low, high); break;
    case Motion::Free: lower = 1; upper = -1; break;
    }
}

void drive(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float target, float targetVelocity) {
    // A damper alone also enables the spring, with stiffness 0, so that its damping reaches the
    // constraint.
    if (d.positionSpring > 0 || d.positionDamper > 0) {
        c.enableSpring(index, true);
        c.setStiffness(index, std::max(d.positionSpring, 0.0f));
        c.setDamping(index, std::max(d.positionDamper, 0.0f));
        c.setEquilibriumPoint(index, target);
    }
    if (targetVelocity != 0 && d.positionDamper > 0) {
        c.enableMotor(index, true);
        c.setTargetVelocity(index, targetVelocity);
        // The motor gets no more force than the damper would give at the target speed: damper 3,
        // speed -2 and maximumForce 10 give min(10, 6) = 6.
        c.setMaxMotorForce(index, std::min(d.maximumForce, d.positionDamper * std::fabs(targetVelocity)));
    }
}

// A spring on a limit softens it: the classic spring-damper to error-reduction mapping.
void softLimit(btGeneric6DofSpring2Constraint& c, int index, const SoftJointLimitSpring& s, float dt) {
    // Written as a negation so that a NaN spring also leaves the limit hard.
    if (!(s.spring > 0)) return;
    // With dt 0.02, spring 100 and damper 2 the denominator is 4, so the ERP is 0.5 and the CFM
    // 0.25.
    const float denominator = dt * s.spring + std::max(s.damper, 0.0f);
    c.setParam(BT_CONSTRAINT_STOP_ERP, dt * s.spring / denominator, index);
    c.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denominator, index);
}

} // namespace

void ConfigurableJoint::build(detail::JointBuild& build) const {
    // RO_XYZ must agree with the Euler order that targetRotation is split into below.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB, RO_XYZ);
    const float l = std::fabs(m_linearLimit.limit);
    btVector3 lower, upper;
    const Motion linear[3] = {m_xMotion, m_yMotion, m_zMotion};
    for (int i = 0; i < 3; ++i) range(linear[i], -l, l, lower[i], upper[i]);
    c->setLinearLowerLimit(lower);
    c->setLinearUpperLimit(upper);
    const float d2r = mathf::kDeg2Rad;
    // Y is the middle angle of the XYZ order, which degenerates at 90 degrees, so a limit of 120
    // becomes 89.
    const float yLimit = std::min(std::fabs(m_angularYLimit.limit), 89.0f) * d2r;
    const float zLimit = std::min(std::fabs(m_angularZLimit.limit), 180.0f) * d2r;
    range(m_angularXMotion, m_lowAngularXLimit.limit * d2r, m_highAngularXLimit.limit * d2r, lower[0], upper[0]);
    range(m_angularYMotion, -yLimit, yLimit, lower[1], upper[1]);
    range(m_angularZMotion, -zLimit, zLimit, lower[2], upper[2]);
    c->setAngularLowerLimit(lower);
    c->setAngularUpperLimit(upper);

    for (int i = 0; i < 3; ++i) c->setBounce(i, std::clamp(m_linearLimit.bounciness, 0.0f, 1.0f));
    // Both X ends share one bounce value, so the larger of the two is used.
    c->setBounce(3, std::clamp(std::max(m_lowAngularXLimit.bounciness, m_highAngularXLimit.bounciness), 0.0f, 1.0f));
    c->setBounce(4, std::clamp(m_angularYLimit.bounciness, 0.0f, 1.0f));
    c->setBounce(5, std::clamp(m_angularZLimit.bounciness, 0.0f, 1.0f));

    const JointDrive* linearDrives[3] = {&m_xDrive, &m_yDrive, &m_zDrive};
    const float targets[3] = {m_targetPosition.x, m_targetPosition.y, m_targetPosition.z};
    const float speeds[3] = {m_targetVelocity.x, m_targetVelocity.y, m_targetVelocity.z};
    // Locked axes get no drive, since a spring or motor would work against the lock.
    for (int i = 0; i < 3; ++i)
        if (linear[i] != Motion::Locked) drive(*c, i, *linearDrives[i], targets[i], speeds[i]);

    btVector3 angles(0, 0, 0);
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(detail::toBt(m_targetRotation.normalized())), angles);
    const Motion angular[3] = {m_angularXMotion, m_angularYMotion, m_angularZMotion};
    const bool slerp = m_rotationDriveMode == RotationDriveMode::Slerp;
    const JointDrive* angularDrives[3] = {slerp ? &m_slerpDrive : &m_angularXDrive, slerp ? &m_slerpDrive : &m_angularYZDrive,
                                          slerp ? &m_slerpDrive : &m_angularYZDrive};
    const Vector3 spin = m_targetAngularVelocity * d2r;
    const float spins[3] = {spin.x, spin.y, spin.z};
    for (int i = 0; i < 3; ++i)
        if (angular[i] != Motion::Locked) drive(*c, 3 + i, *angularDrives[i], angles[i], spins[i]);
    build.constraint = std::move(c);
}

void ConfigurableJoint::step(detail::JointBuild& build, float dt) const {
    // The cast relies on build() having made this constraint type.
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*build.constraint);
    const Motion linear[3] = {m_xMotion, m_yMotion, m_zMotion};
    for (int i = 0; i < 3; ++i)
        if (linear[i] == Motion::Limited) softLimit(c, i, m_linearLimitSpring, dt);
    if (m_angularXMotion == Motion::Limited) softLimit(c, 3, m_angularXLimitSpring, dt);
    if (m_angularYMotion == Motion::Limited) softLimit(c, 4, m_angularYZLimitSpring, dt);
    if (m_angularZMotion == Motion::Limited) softLimit(c, 5, m_angularYZLimitSpring, dt);
}

} // namespace vv
