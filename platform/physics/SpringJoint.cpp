#include "platform/physics/SpringJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

namespace {
float nonNegative(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
} // namespace

void SpringJoint::setSpring(float v) { m_spring = nonNegative(v); }
void SpringJoint::setDamper(float v) { m_damper = nonNegative(v); }
void SpringJoint::setMinDistance(float v) { m_minDistance = nonNegative(v); }
void SpringJoint::setMaxDistance(float v) { m_maxDistance = nonNegative(v); }
void SpringJoint::setTolerance(float v) { m_tolerance = nonNegative(v); }

void SpringJoint::build(detail::JointBuild& build) const {
    // Every axis free: the constraint only links the bodies; the spring is a force in step().
    auto link = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB);
    link->setLinearLowerLimit(btVector3(1, 1, 1));
    link->setLinearUpperLimit(btVector3(-1, -1, -1));
    link->setAngularLowerLimit(btVector3(1, 1, 1));
    link->setAngularUpperLimit(btVector3(-1, -1, -1));
    build.constraint = std::move(link);
}

void SpringJoint::step(detail::JointBuild& build, float dt) const {
    btRigidBody& a = *build.a;
    btRigidBody& b = *build.b;
    const btVector3 pa = a.getWorldTransform() * build.frameA.getOrigin();
    const btVector3 pb = b.getWorldTransform() * build.frameB.getOrigin();
    const btVector3 gap = pb - pa;
    const float length = gap.length();
    if (length < 1e-6f) return;
    const float low = std::min(m_minDistance, m_maxDistance);
    const float high = std::max(m_minDistance, m_maxDistance);
    // Outside the range widened by the tolerance the spring pulls back, starting from zero force.
    float stretch = 0;
    if (length > high + m_tolerance) stretch = length - high - m_tolerance;
    else if (length < low - m_tolerance) stretch = length - low + m_tolerance;
    if (stretch == 0) return;
    const btVector3 dir = gap / length;
    const btVector3 ra = pa - a.getCenterOfMassPosition();
    const btVector3 rb = pb - b.getCenterOfMassPosition();
    const float opening = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(dir);
    // The damper may not reverse the opening speed within one step.
    const float massA = a.getInvMass() > 0 ? 1.0f / a.getInvMass() : 0.0f;
    const float massB = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    const float reduced = massA > 0 && massB > 0 ? massA * massB / (massA + massB) : std::max(massA, massB);
    const float damperLimit = reduced * std::fabs(opening) / dt;
    const float pull = m_spring * stretch + std::clamp(m_damper * opening, -damperLimit, damperLimit);
    a.applyForce(dir * pull, ra);
    a.activate();
    if (!b.isStaticOrKinematicObject()) {
        b.applyForce(-dir * pull, rb);
        b.activate();
    }
}

} // namespace vv
