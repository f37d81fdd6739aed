/*
 * Holds the settings of a joint with six configurable axes and asks for a rebuild when they
 * change. The setters store the value as given and, apart from the projection ones, call changed()
 * without comparing old and new, so setting the same value again still counts as a change. build()
 * later reads the motions, limits, drives and targets together, and step() rereads the limit
 * springs. Clamping and conversion from degrees happen there, so the getters return what was set.
 */
#pragma once
// A joint whose six axes are each locked, limited or free, with drives, built on a six-axis
// spring constraint. The joint frame: x along `axis`, y along secondaryAxis (made
// perpendicular), z = x × y; both local to the body unless configuredInWorldSpace.
//   linear motion    Limited keeps each axis within ±linearLimit.limit
//   angular motion   x within [lowAngularXLimit, highAngularXLimit], y within ±angularYLimit,
//                    z within ±angularZLimit (degrees; y is clamped to ±90)
//   limit springs    spring > 0 softens a limit (N/m or N·m/rad, with damper)
//   drives           positionSpring pulls towards targetPosition / targetRotation,
//                    positionDamper with maximumForce drives towards targetVelocity /
//                    targetAngularVelocity; rotationDriveMode picks angularXDrive with
//                    angularYZDrive, or slerpDrive on all three angles
//   swapBodies       builds the constraint with the two bodies exchanged
// Projection has no counterpart in this physics engine: its settings are kept and not used.
#include "platform/physics/Joint.h"

namespace vv {

class ConfigurableJoint : public Behaviour<ConfigurableJoint, Joint> {
public:
    const JointDrive& angularXDrive() const { return m_angularXDrive; }
    // Has no effect in Slerp mode, where slerpDrive replaces it on X.
    void setAngularXDrive(const JointDrive& drive) { m_angularXDrive = drive; changed(); }
    const SoftJointLimitSpring& angularXLimitSpring() const { return m_angularXLimitSpring; }
    void setAngularXLimitSpring(const SoftJointLimitSpring& spring) { m_angularXLimitSpring = spring; changed(); }
    ConfigurableJointMotion angularXMotion() const { return m_angularXMotion; }
    void setAngularXMotion(ConfigurableJointMotion motion) { m_angularXMotion = motion; changed(); }
    const SoftJointLimit& angularYLimit() const { return m_angularYLimit; }
    // Only the size of the limit counts: -30 and 30 both allow -30 to 30 degrees, and anything
    // above 89 is cut to 89.
    void setAngularYLimit(const SoftJointLimit& limit) { m_angularYLimit = limit; changed(); }
    ConfigurableJointMotion angularYMotion() const { return m_angularYMotion; }
    void setAngularYMotion(ConfigurableJointMotion motion) { m_angularYMotion = motion; changed(); }
    const JointDrive& angularYZDrive() const { return m_angularYZDrive; }
    // One drive serves both Y and Z, each with its own target angle and speed.
    void setAngularYZDrive(const JointDrive& drive) { m_angularYZDrive = drive; changed(); }
    const SoftJointLimitSpring& angularYZLimitSpring() const { return m_angularYZLimitSpring; }
    // Shared by Y and Z, but applied to an axis only while that axis is Limited.
    void setAngularYZLimitSpring(const SoftJointLimitSpring& spring) { m_angularYZLimitSpring = spring; changed(); }
    const SoftJointLimit& angularZLimit() const { return m_angularZLimit; }
    // The sign is dropped as for Y, but the cut is at 180 degrees.
    void setAngularZLimit(const SoftJointLimit& limit) { m_angularZLimit = limit; changed(); }
    ConfigurableJointMotion angularZMotion() const { return m_angularZMotion; }
    void setAngularZMotion(ConfigurableJointMotion motion) { m_angularZMotion = motion; changed(); }
    bool configuredInWorldSpace() const { return m_configuredInWorldSpace; }
    void setConfiguredInWorldSpace(bool world) { m_configuredInWorldSpace = world; changed(); }
    const SoftJointLimit& highAngularXLimit() const { return m_highAngularXLimit; }
    // The two X limits may be given in either order, since build() sorts them; the larger
    // bounciness of the two serves both ends.
    void setHighAngularXLimit(const SoftJointLimit& limit) { m_highAngularXLimit = limit; changed(); }
    const SoftJointLimit& linearLimit() const { return m_linearLimit; }
    // One limit for all three linear axes; a negative limit counts as its absolute value, and the
    // bounciness is clamped to 0..1.
    void setLinearLimit(const SoftJointLimit& limit) { m_linearLimit = limit; changed(); }
    const SoftJointLimitSpring& linearLimitSpring() const { return m_linearLimitSpring; }
    void setLinearLimitSpring(const SoftJointLimitSpring& spring) { m_linearLimitSpring = spring; changed(); }
    const SoftJointLimit& lowAngularXLimit() const { return m_lowAngularXLimit; }
    void setLowAngularXLimit(const SoftJointLimit& limit) { m_lowAngularXLimit = limit; changed(); }
    float projectionAngle() const { return m_projectionAngle; }
    // The projection setters skip changed(), as a rebuild would make no difference.
    void setProjectionAngle(float degrees) { m_projectionAngle = degrees; }
    float projectionDistance() const { return m_projectionDistance; }
    void setProjectionDistance(float metres) { m_projectionDistance = metres; }
    JointProjectionMode projectionMode() const { return m_projectionMode; }
    void setProjectionMode(JointProjectionMode mode) { m_projectionMode = mode; }
    RotationDriveMode rotationDriveMode() const { return m_rotationDriveMode; }
    // Slerp still drives three separate Euler angles; it only puts slerpDrive on each unlocked one
    // in place of the other two drives.
    void setRotationDriveMode(RotationDriveMode mode) { m_rotationDriveMode = mode; changed(); }
    Vector3 secondaryAxis() const { return m_secondaryAxis; }
    void setSecondaryAxis(Vector3 axis) { m_secondaryAxis = axis; changed(); }
    const JointDrive& slerpDrive() const { return m_slerpDrive; }
    void setSlerpDrive(const JointDrive& drive) { m_slerpDrive = drive; changed(); }
    bool swapBodies() const { return m_swapBodies; }
    void setSwapBodies(bool swap) { m_swapBodies = swap; changed(); }
    Vector3 targetAngularVelocity() const { return m_targetAngularVelocity; }
    // Stored in degrees per second; build() converts it, so 180 reaches the motor as about 3.14
    // rad/s.
    void setTargetAngularVelocity(Vector3 degreesPerSecond) { m_targetAngularVelocity = degreesPerSecond; changed(); }
    Vector3 targetPosition() const { return m_targetPosition; }
    // Passed on unchanged as the springs' rest point along the joint axes; an axis whose drive has
    // neither spring nor damper ignores it.
    void setTargetPosition(Vector3 position) { m_targetPosition = position; changed(); }
    Quaternion targetRotation() const { return m_targetRotation; }
    // build() normalizes a copy before splitting it into X, Y and Z angles, so the getter returns
    // the rotation unscaled.
    void setTargetRotation(Quaternion rotation) { m_targetRotation = rotation; changed(); }
    Vector3 targetVelocity() const { return m_targetVelocity; }
    // Moves an axis only if its drive has a positionDamper above 0; a spring alone starts no
    // motor.
    void setTargetVelocity(Vector3 velocity) { m_targetVelocity = velocity; changed(); }
    const JointDrive& xDrive() const { return m_xDrive; }
    void setXDrive(const JointDrive& drive) { m_xDrive = drive; changed(); }
    ConfigurableJointMotion xMotion() const { return m_xMotion; }
    void setXMotion(ConfigurableJointMotion motion) { m_xMotion = motion; changed(); }
    const JointDrive& yDrive() const { return m_yDrive; }
    void setYDrive(const JointDrive& drive) { m_yDrive = drive; changed(); }
    ConfigurableJointMotion yMotion() const { return m_yMotion; }
    void setYMotion(ConfigurableJointMotion motion) { m_yMotion = motion; changed(); }
    const JointDrive& zDrive() const { return m_zDrive; }
    void setZDrive(const JointDrive& drive) { m_zDrive = drive; changed(); }
    ConfigurableJointMotion zMotion() const { return m_zMotion; }
    void setZMotion(ConfigurableJointMotion motion) { m_zMotion = motion; changed(); }

    // Must name the class that build() creates and step() casts to; Joint also prints it in its
    // warnings about rejected values.
    std::string_view physicsTypeName() const override { return "btGeneric6DofSpring2Constraint"; }

private:
    // All six motions default to Free, so the limits below do nothing until a motion is set to
    // Limited.
    ConfigurableJointMotion m_xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimitSpring m_linearLimitSpring;
    SoftJointLimit m_linearLimit;
    SoftJointLimitSpring m_angularXLimitSpring;
    SoftJointLimit m_lowAngularXLimit;
    SoftJointLimit m_highAngularXLimit;
    SoftJointLimitSpring m_angularYZLimitSpring;
    SoftJointLimit m_angularYLimit;
    SoftJointLimit m_angularZLimit;
    Vector3 m_targetPosition;
    Vector3 m_targetVelocity;
    JointDrive m_xDrive;
    JointDrive m_yDrive;
    JointDrive m_zDrive;
    Quaternion m_targetRotation;
    Vector3 m_targetAngularVelocity;
    RotationDriveMode m_rotationDriveMode = RotationDriveMode::XAndYZ;
    JointDrive m_angularXDrive;
    JointDrive m_angularYZDrive;
    JointDrive m_slerpDrive;
    JointProjectionMode m_projectionMode = JointProjectionMode::None;
    float m_projectionDistance = 0.1f;
    float m_projectionAngle = 180.0f;
    bool m_configuredInWorldSpace = false;
    bool m_swapBodies = false;
    // With the base class's default axis of (1, 0, 0) this gives z = (0, 0, 1), a frame lined up
    // with the body's own axes.
    Vector3 m_secondaryAxis{0, 1, 0};
};

} // namespace vv
