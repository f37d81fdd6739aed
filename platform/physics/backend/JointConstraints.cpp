// The joints' Bullet side: the constraint each kind of joint builds and what it does every step
// before the solver (motors, springs, values that depend on dt).
#include <algorithm>
#include <cmath>

#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/backend/WorldImpl.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

namespace backend {

namespace {

// ------------------------------------------------------------------ hinge

// Bullet's hinge turns about the z axis of its frames; ours turn about x.
const btTransform kAxisToZ(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));

// The cast is unchecked, so the state must belong to a HingeJoint. The result is null until the
// constraint has been built.
const btHingeConstraint* hingeOf(const JointState* state) {
    if (!state || !state->built) return nullptr;
    return static_cast<const btHingeConstraint*>(state->build.constraint.get());
}

// The hinge's axis in the world, and the turn rate about it of body A relative to body B, rad/s.
float turnRate(const btHingeConstraint& hinge, btVector3& axis) {
    const btRigidBody& a = hinge.getRigidBodyA();
    const btRigidBody& b = hinge.getRigidBodyB();
    // Column 2 is the z axis of Bullet's frame, which kAxisToZ has lined up with the joint's own x
    // axis.
    axis = a.getWorldTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
    return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
}


// Without useLimits, setLimit is not called and the hinge turns freely, as constructed.
void buildHinge(const HingeJoint& joint, JointBuild& build) {
    // Bullet's hinge angle is the turn of body A relative to body B, as ours is.
    auto hinge = std::make_unique<btHingeConstraint>(*build.a, *build.b, build.frameA * kAxisToZ,
                                                     build.frameB * kAxisToZ, false);
    if (joint.useLimits()) {
        // The ends are sorted because Bullet takes a low end above the high end to mean no limit.
        // A min of 30 and a max of -45 degrees become about -0.785 and 0.524 rad.
        const float low = std::clamp(std::min(joint.limits().min, joint.limits().max), -180.0f, 180.0f) * mathf::kDeg2Rad;
        const float high = std::clamp(std::max(joint.limits().min, joint.limits().max), -180.0f, 180.0f) * mathf::kDeg2Rad;
        hinge->setLimit(low, high, 0.9f, 0.3f, 1.0f - std::clamp(joint.limits().bounciness, 0.0f, 1.0f) * 0.5f);
    }
    build.constraint = std::move(hinge);
}

// Runs before the solver and reads the joint anew, so changes to the motor or spring take effect
// without a rebuild. The casts hold because buildConstraint sets this function only for hinges.
void driveHinge(const Joint& base, JointBuild& build, float dt) {
    const auto& joint = static_cast<const HingeJoint&>(base);
    auto& hinge = static_cast<btHingeConstraint&>(*build.constraint);
    // Bullet limits the motor by impulse per step, hence the force times dt: 100 at a step of 0.02
    // s allows 2. A negative force counts as zero.
    if (joint.useMotor())
        hinge.enableAngularMotor(true, joint.motor().targetVelocity * mathf::kDeg2Rad, std::max(joint.motor().force, 0.0f) * dt);
    else
        hinge.enableAngularMotor(false, 0, 0);
    if (!joint.useSpring()) return;
    btVector3 axis;
    const float rate = turnRate(hinge, axis);
    const float angle = hinge.getHingeAngle();
    // The spring works on the angle error in radians and the damper on the turn rate. With spring
    // 10, target 90 degrees, angle 0 and no turning, the torque is about 15.7.
    const float torque = joint.spring().spring * (joint.spring().targetPosition * mathf::kDeg2Rad - angle) - joint.spring().damper * rate;
    build.a->applyTorque(axis * torque);
    // A sleeping body would not respond to the torque, so it is woken. Body B gets the opposite
    // torque unless it is static or kinematic.
    build.a->activate();
    if (!build.b->isStaticOrKinematicObject()) {
        build.b->applyTorque(-axis * torque);
        build.b->activate();
    }
}

// ------------------------------------------------------------------ configurable

using Motion = ConfigurableJointMotion;

// Bullet's axis ranges: equal ends lock, lower above upper frees.
void range(Motion motion, float low, float high, float& lower, float& upper) {
    switch (motion) {
    case Motion::Locked: lower = upper = 0; break;
    // Sorted, because ends given in reverse would otherwise read as a free axis.
    case Motion::Limited: lower = std::min(low, high); upper = std::max(low, high); break;
    case Motion::Free: lower = 1; upper = -1; break;
    }
}

// Sets up one axis of the constraint: indices 0 to 2 are linear, 3 to 5 angular. A damper without
// a spring still enables the spring, with zero stiffness, so that the damping acts.
void drive(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float target, float targetVelocity) {
    if (d.positionSpring > 0 || d.positionDamper > 0) {
        c.enableSpring(index, true);
        c.setStiffness(index, std::max(d.positionSpring, 0.0f));
        c.setDamping(index, std::max(d.positionDamper, 0.0f));
        c.setEquilibriumPoint(index, target);
    }
    if (targetVelocity != 0 && d.positionDamper > 0) {
        c.enableMotor(index, true);
        c.setTargetVelocity(index, targetVelocity);
        // The motor gets no more force than the damper would produce at a speed error equal to the
        // target speed. Damper 10 and speed 2 give 20, or maximumForce if that is lower.
        c.setMaxMotorForce(index, std::min(d.maximumForce, d.positionDamper * std::fabs(targetVelocity)));
    }
}

// A spring on a limit softens it: the classic spring-damper to error-reduction mapping.
void softLimit(btGeneric6DofSpring2Constraint& c, int index, const SoftJointLimitSpring& s, float dt) {
    // Without a positive spring the limit stays hard; this also keeps the denominator above zero
    // for a positive dt.
    if (!(s.spring > 0)) return;
    const float denominator = dt * s.spring + std::max(s.damper, 0.0f);
    // With dt 0.02, spring 1000 and damper 20 the denominator is 40, so ERP is 0.5 and CFM 0.025.
    // A stiffer spring raises the first and lowers the second.
    c.setParam(BT_CONSTRAINT_STOP_ERP, dt * s.spring / denominator, index);
    c.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denominator, index);
}


// Sets ranges, bounce and drives once, from the joint's values at build time. Limit springs are
// left to driveConfigurable, because their values depend on dt.
void buildConfigurable(const ConfigurableJoint& joint, JointBuild& build) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB, RO_XYZ);
    const float l = std::fabs(joint.linearLimit().limit);
    btVector3 lower, upper;
    const Motion linear[3] = {joint.xMotion(), joint.yMotion(), joint.zMotion()};
    for (int i = 0; i < 3; ++i) range(linear[i], -l, l, lower[i], upper[i]);
    c->setLinearLowerLimit(lower);
    c->setLinearUpperLimit(upper);
    const float d2r = mathf::kDeg2Rad;
    // Y is the middle turn in XYZ order, and such angles are ambiguous at 90 degrees, so its limit
    // stops at 89. Z may go up to 180.
    const float yLimit = std::min(std::fabs(joint.angularYLimit().limit), 89.0f) * d2r;
    const float zLimit = std::min(std::fabs(joint.angularZLimit().limit), 180.0f) * d2r;
    // The vectors are reused for the angular ranges; the constraint has already copied the linear
    // ones.
    range(joint.angularXMotion(), joint.lowAngularXLimit().limit * d2r, joint.highAngularXLimit().limit * d2r, lower[0], upper[0]);
    range(joint.angularYMotion(), -yLimit, yLimit, lower[1], upper[1]);
    range(joint.angularZMotion(), -zLimit, zLimit, lower[2], upper[2]);
    c->setAngularLowerLimit(lower);
    c->setAngularUpperLimit(upper);

    for (int i = 0; i < 3; ++i) c->setBounce(i, std::clamp(joint.linearLimit().bounciness, 0.0f, 1.0f));
    // X has separate low and high limits but Bullet keeps one bounce per axis, so the larger is
    // used.
    c->setBounce(3, std::clamp(std::max(joint.lowAngularXLimit().bounciness, joint.highAngularXLimit().bounciness), 0.0f, 1.0f));
    c->setBounce(4, std::clamp(joint.angularYLimit().bounciness, 0.0f, 1.0f));
    c->setBounce(5, std::clamp(joint.angularZLimit().bounciness, 0.0f, 1.0f));

    const JointDrive* linearDrives[3] = {&joint.xDrive(), &joint.yDrive(), &joint.zDrive()};
    const float targets[3] = {joint.targetPosition().x, joint.targetPosition().y, joint.targetPosition().z};
    const float speeds[3] = {joint.targetVelocity().x, joint.targetVelocity().y, joint.targetVelocity().z};
    for (int i = 0; i < 3; ++i)
        if (linear[i] != Motion::Locked) drive(*c, i, *linearDrives[i], targets[i], speeds[i]);

    btVector3 angles(0, 0, 0);
    // Splits the target rotation into angles in the same XYZ order as the constraint, so that each
    // can serve as the equilibrium point of its own axis.
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(toBt(joint.targetRotation().normalized())), angles);
    const Motion angular[3] = {joint.angularXMotion(), joint.angularYMotion(), joint.angularZMotion()};
    const bool slerp = joint.rotationDriveMode() == RotationDriveMode::Slerp;
    // In Slerp mode one drive serves the three angular axes; otherwise X has its own and Y and Z
    // share one.
    const JointDrive* angularDrives[3] = {slerp ? &joint.slerpDrive() : &joint.angularXDrive(), slerp ? &joint.slerpDrive() : &joint.angularYZDrive(),
                                          slerp ? &joint.slerpDrive() : &joint.angularYZDrive()};
    const Vector3 spin = joint.targetAngularVelocity() * d2r;
    const float spins[3] = {spin.x, spin.y, spin.z};
    for (int i = 0; i < 3; ++i)
        if (angular[i] != Motion::Locked) drive(*c, 3 + i, *angularDrives[i], angles[i], spins[i]);
    build.constraint = std::move(c);
}

// Refreshes the softness of limited axes for the current dt. Y and Z share one limit spring, and
// locked or free axes have no limit to soften.
void driveConfigurable(const Joint& base, JointBuild& build, float dt) {
    const auto& joint = static_cast<const ConfigurableJoint&>(base);
    auto& c = static_cast<btGeneric6DofSpring2Constraint&>(*build.constraint);
    const Motion linear[3] = {joint.xMotion(), joint.yMotion(), joint.zMotion()};
    for (int i = 0; i < 3; ++i)
        if (linear[i] == Motion::Limited) softLimit(c, i, joint.linearLimitSpring(), dt);
    if (joint.angularXMotion() == Motion::Limited) softLimit(c, 3, joint.angularXLimitSpring(), dt);
    if (joint.angularYMotion() == Motion::Limited) softLimit(c, 4, joint.angularYZLimitSpring(), dt);
    if (joint.angularZMotion() == Motion::Limited) softLimit(c, 5, joint.angularYZLimitSpring(), dt);
}

// ------------------------------------------------------------------ spring and fixed

void buildSpring(JointBuild& build) {
    // Every axis free: the constraint only links the bodies; the spring is a force applied every step.
    auto link = std::make_unique<btGeneric6DofSpring2Constraint>(*build.a, *build.b, build.frameA, build.frameB);
    // Lower ends above the upper ones free the axes, as in range().
    link->setLinearLowerLimit(btVector3(1, 1, 1));
    link->setLinearUpperLimit(btVector3(-1, -1, -1));
    link->setAngularLowerLimit(btVector3(1, 1, 1));
    link->setAngularUpperLimit(btVector3(-1, -1, -1));
    build.constraint = std::move(link);
}

// Finds the world distance between the two anchors and, when it lies outside the allowed range,
// applies equal and opposite forces at the anchors along the line joining them.
void driveSpring(const Joint& base, JointBuild& build, float dt) {
    const auto& joint = static_cast<const SpringJoint&>(base);
    btRigidBody& a = *build.a;
    btRigidBody& b = *build.b;
    const btVector3 pa = a.getWorldTransform() * build.frameA.getOrigin();
    const btVector3 pb = b.getWorldTransform() * build.frameB.getOrigin();
    const btVector3 gap = pb - pa;
    const float length = gap.length();
    // With the anchors nearly together there is no direction to push along, and the division by
    // length below would blow up.
    if (length < 1e-6f) return;
    const float low = std::min(joint.minDistance(), joint.maxDistance());
    const float high = std::max(joint.minDistance(), joint.maxDistance());
    // Outside the range widened by the tolerance the spring pulls back, starting from zero force.
    float stretch = 0;
    // Positive when too long, negative when too short. For a range of 1 to 2 and tolerance 0.1, a
    // length of 2.5 gives 0.4 and a length of 0.5 gives -0.4.
    if (length > high + joint.tolerance()) stretch = length - high - joint.tolerance();
    else if (length < low - joint.tolerance()) stretch = length - low + joint.tolerance();
    if (stretch == 0) return;
    const btVector3 dir = gap / length;
    // Bullet takes force and velocity points relative to the center of mass, not as world
    // positions.
    const btVector3 ra = pa - a.getCenterOfMassPosition();
    const btVector3 rb = pb - b.getCenterOfMassPosition();
    // Positive while the anchors move apart.
    const float opening = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(dir);
    // The damper may not reverse the opening speed within one step.
    const float massA = a.getInvMass() > 0 ? 1.0f / a.getInvMass() : 0.0f;
    const float massB = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    // The effective mass of the two bodies along the line: 2 and 2 give 1. An immovable body has
    // mass 0 here, so the other's mass is used alone.
    const float reduced = massA > 0 && massB > 0 ? massA * massB / (massA + massB) : std::max(massA, massB);
    // The force that would stop this mass within one step. A reduced mass of 1 opening at 0.5 with
    // dt 0.02 allows at most 25.
    const float damperLimit = reduced * std::fabs(opening) / dt;
    // A positive pull draws A towards B, because dir points from A to B; a negative one pushes
    // them apart.
    const float pull = joint.spring() * stretch + std::clamp(joint.damper() * opening, -damperLimit, damperLimit);
    a.applyForce(dir * pull, ra);
    a.activate();
    if (!b.isStaticOrKinematicObject()) {
        b.applyForce(-dir * pull, rb);
        b.activate();
    }
}

void buildFixed(JointBuild& build) {
    build.constraint = std::make_unique<btFixedConstraint>(*build.a, *build.b, build.frameA, build.frameB);
}

} // namespace

// Supplies the frame settings a configurable joint carries; other kinds get the defaults.
JointFrame jointFrame(const Joint& joint) {
    if (const auto* c = dynamic_cast<const ConfigurableJoint*>(&joint))
        return {c->secondaryAxis(), c->configuredInWorldSpace(), c->swapBodies()};
    return {};
}

// Expects build to hold both bodies and both frames already. The constraint refers to the bodies,
// so they must outlive it.
void buildConstraint(const Joint& joint, JointBuild& build) {
    // Cleared first so that a reused build can't keep the step function of another kind. It stays
    // null for a fixed joint, which needs no work each step.
    build.drive = nullptr;
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        buildHinge(*hinge, build);
        build.drive = driveHinge;
    } else if (const auto* configurable = dynamic_cast<const ConfigurableJoint*>(&joint)) {
        buildConfigurable(*configurable, build);
        build.drive = driveConfigurable;
    } else if (dynamic_cast<const SpringJoint*>(&joint)) {
        buildSpring(build);
        build.drive = driveSpring;
    } else if (dynamic_cast<const FixedJoint*>(&joint)) {
        buildFixed(build);
    }
}

} // namespace backend

using detail::PhysicsAccess;

float HingeJoint::angle() const {
    const btHingeConstraint* hinge = backend::hingeOf(PhysicsAccess::state(*this));
    // Bullet's getHingeAngle is not a const method, hence the cast. Before the constraint is
    // built, the angle reads 0.
    return hinge ? const_cast<btHingeConstraint*>(hinge)->getHingeAngle() * mathf::kRad2Deg : 0.0f;
}

// Derived from the bodies' current angular velocities in degrees per second, and positive when A
// turns about the axis relative to B.
float HingeJoint::velocity() const {
    const btHingeConstraint* hinge = backend::hingeOf(PhysicsAccess::state(*this));
    if (!hinge) return 0;
    btVector3 axis;
    return backend::turnRate(*hinge, axis) * mathf::kRad2Deg;
}

} // namespace vv
