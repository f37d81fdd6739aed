/*
 * Turns a connection between two sockets into an engine joint and sets its parameters from the
 * kind's default fields. Each kind passes the shared coupling routine a function that runs once
 * the joint has its anchors and connected body. If either socket has no piece, nothing is created
 * and that function never runs. All kinds share one disconnect, which looks the joint up by engine
 * type, connected body and the moving socket's record.
 */
#include "snapping/PhysicsJoints.h"

#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "snapping/PhysicsCoupling.h"

namespace velvane::snapping {

// The partner joint is not used. If several recorded joints of this type lead to the same body,
// uncouple logs an error and removes none of them.
template <class EngineJoint>
void PhysicsJointKind<EngineJoint>::DidDisconnectFrom(const SnapJoint*, SnapSocket& moving, SnapSocket& stationary) {
    coupling::uncouple<EngineJoint>(moving, stationary);
}

// The member above is defined only in this source file, so its code must be instantiated here for
// each engine joint type. A new kind built on another type needs its own line, or its disconnect
// will not link.
template class PhysicsJointKind<vv::FixedJoint>;
template class PhysicsJointKind<vv::HingeJoint>;
template class PhysicsJointKind<vv::SpringJoint>;
template class PhysicsJointKind<vv::ConfigurableJoint>;

std::string PhysicsFixedJoint::description() const {
    return "Creates a fixed physics joint to connect the objects together, allowing them to snap apart by forces, or "
           "be moved by physical interactions";
}

void PhysicsFixedJoint::DidConnectTo(const SnapJoint*, SnapSocket& moving, SnapSocket& stationary) {
    // Passes false because no axis is to be set for a fixed joint, and an empty function because
    // this kind has no parameters.
    coupling::couple<vv::FixedJoint>(moving, stationary, false, [](vv::FixedJoint&) {});
}

// A literal that does not follow the class name when the class is renamed.
std::string PhysicsFixedJoint::ToString() const { return "PhysicsFixedJoint"; }

std::string PhysicsHingeJoint::description() const {
    return "Creates a hinge physics joint to connect the objects together, allowing them to swing and be moved";
}

void PhysicsHingeJoint::DidConnectTo(const SnapJoint*, SnapSocket& moving, SnapSocket& stationary) {
    // True makes the moving socket's out direction, in its piece's space, the hinge axis. The
    // fields are read only now, at connection, so changing a default later does not alter joints
    // that already exist.
    coupling::couple<vv::HingeJoint>(moving, stationary, true, [this](vv::HingeJoint& j) {
        j.setUseLimits(defaultUseLimits);
        j.setUseMotor(defaultUseMotor);
        j.setUseSpring(defaultUseSpring);
        // The three records are handed over even when their use flags are off; the flags are set
        // separately above.
        j.setLimits(defaultLimits.AsJointLimits());
        j.setMotor(defaultMotor.AsJointMotor());
        j.setSpring(defaultSpring.AsJointSpring());
    });
}

std::string PhysicsHingeJoint::ToString() const { return "PhysicsHingeJoint"; }

std::string PhysicsSpringJoint::description() const {
    return "Creates a spring physics joint to connect the objects together, allowing them to bounce around";
}

void PhysicsSpringJoint::DidConnectTo(const SnapJoint*, SnapSocket& moving, SnapSocket& stationary) {
    // Here too the axis comes from the moving socket. With untouched defaults all five values
    // passed are 0, so a useful spring needs its fields filled in before the pieces connect.
    coupling::couple<vv::SpringJoint>(moving, stationary, true, [this](vv::SpringJoint& j) {
        j.setDamper(defaultDamper);
        j.setMaxDistance(defaultMaxDistance);
        j.setMinDistance(defaultMinDistance);
        // A plain number here, unlike the hinge's spring, which is a record that has to be
        // converted.
        j.setSpring(defaultSpring);
        j.setTolerance(defaultTolerance);
    });
}

std::string PhysicsSpringJoint::ToString() const { return "PhysicsSpringJoint"; }

std::string PhysicsConfigurableJoint::description() const {
    return "Creates a configurable physics joint to connect the objects together, allowing them to bounce around";
}

void PhysicsConfigurableJoint::DidConnectTo(const SnapJoint*, SnapSocket& moving, SnapSocket& stationary) {
    // In the alphabetical order of the parameters' names.
    coupling::couple<vv::ConfigurableJoint>(moving, stationary, true, [this](vv::ConfigurableJoint& j) {
        j.setAngularXDrive(defaultAngularXDrive.AsJointDrive());
        // The As... calls turn the stored records into the engine's own structures.
        j.setAngularXLimitSpring(defaultAngularXLimitSpring.AsSoftJointLimitSpring());
        j.setAngularXMotion(defaultAngularXMotion);
        j.setAngularYLimit(defaultAngularYLimit.AsSoftJointLimit());
        j.setAngularYMotion(defaultAngularYMotion);
        j.setAngularYZDrive(defaultAngularYZDrive.AsJointDrive());
        j.setAngularYZLimitSpring(defaultAngularYZLimitSpring.AsSoftJointLimitSpring());
        j.setAngularZLimit(defaultAngularZLimit.AsSoftJointLimit());
        j.setAngularZMotion(defaultAngularZMotion);
        j.setConfiguredInWorldSpace(defaultConfiguredInWorldSpace);
        j.setHighAngularXLimit(defaultHighAngularXLimit.AsSoftJointLimit());
        j.setLinearLimit(defaultLinearLimit.AsSoftJointLimit());
        j.setLinearLimitSpring(defaultLinearLimitSpring.AsSoftJointLimitSpring());
        j.setLowAngularXLimit(defaultLowAngularXLimit.AsSoftJointLimit());
        j.setProjectionAngle(defaultProjectionAngle);
        j.setProjectionDistance(defaultProjectionDistance);
        j.setProjectionMode(defaultProjectionMode);
        j.setRotationDriveMode(defaultRotationDriveMode);
        // Only the secondary axis comes from a field; couple has already set the main axis from
        // the moving socket.
        j.setSecondaryAxis(defaultSecondaryAxis);
        j.setSlerpDrive(defaultSlerpDrive.AsJointDrive());
        j.setSwapBodies(defaultSwapBodies);
        j.setTargetAngularVelocity(defaultTargetAngularVelocity);
        j.setTargetPosition(defaultTargetPosition);
        j.setTargetRotation(defaultTargetRotation);
        j.setTargetVelocity(defaultTargetVelocity);
        j.setXDrive(defaultXDrive.AsJointDrive());
        j.setXMotion(defaultXMotion);
        j.setYDrive(defaultYDrive.AsJointDrive());
        j.setYMotion(defaultYMotion);
        j.setZDrive(defaultZDrive.AsJointDrive());
        j.setZMotion(defaultZMotion);
    });
}

std::string PhysicsConfigurableJoint::ToString() const { return "PhysicsConfigurableJoint"; }

} // namespace velvane::snapping
