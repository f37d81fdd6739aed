/*
 * Holds the settings from which engine joints are made when pieces connect. The shared base
 * answers compatibility and handles disconnecting, so each kind adds only its connect step, its
 * texts and its default fields. The fields describe joints still to be made: they are read at each
 * connection, and one instance can serve several connections because the joints themselves are
 * recorded on the moving sockets, not here.
 */
#pragma once
// The physics joint kinds: each accepts every partner and couples the two pieces of a
// connection with a physics joint of its type (on the moving piece, to the stationary piece's
// body, both given rigid bodies when they lack them), carrying the joint's parameters.
// Disconnecting removes that joint; the bodies stay.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/JointTypes.h"
#include "snapping/CloneJointRecords.h"
#include "snapping/SnapJoint.h"

namespace vv {
// Forward declarations are enough, as these types serve only as template arguments here. The code
// that needs them complete is in the source file.
class ConfigurableJoint;
class FixedJoint;
class HingeJoint;
class SpringJoint;
} // namespace vv

namespace velvane::snapping {

// Base of the four kinds: the answer to every partner is yes, and a disconnect removes the
// recorded engine joint of type EngineJoint.
template <class EngineJoint>
class PhysicsJointKind : public SnapJoint {
public:
    // Neither the partner nor the sockets are looked at, so a null partner gets the same answer.
    bool CanConnectTo(const SnapJoint*, SnapSocket&, SnapSocket&) const override { return true; }
    // The order of the sockets matters: the joint and its record are on the side that was moving
    // at connection. With the two swapped, the search would look on the wrong piece and find
    // nothing to remove.
    void DidDisconnectFrom(const SnapJoint* other, SnapSocket& movingPieceSocket,
                           SnapSocket& stationaryPieceSocket) override;
};

// Has no fields, so each joint it makes keeps the engine's own settings apart from the anchors and
// the connected body.
class PhysicsFixedJoint : public PhysicsJointKind<vv::FixedJoint> {
public:
    std::string description() const override;
    void DidConnectTo(const SnapJoint* other, SnapSocket& movingPieceSocket, SnapSocket& stationaryPieceSocket) override;
    std::string ToString() const override;
};

class PhysicsHingeJoint : public PhysicsJointKind<vv::HingeJoint> {
public:
    // All off at first. The limits, motor and spring records below are still copied to the joint,
    // so filling in a record does not switch its feature on; the matching flag must be set too.
    bool defaultUseLimits = false;
    bool defaultUseMotor = false;
    bool defaultUseSpring = false;
    CloneJointLimits defaultLimits;
    CloneJointMotor defaultMotor;
    CloneJointSpring defaultSpring;

    std::string description() const override;
    void DidConnectTo(const SnapJoint* other, SnapSocket& movingPieceSocket, SnapSocket& stationaryPieceSocket) override;
    std::string ToString() const override;
};

class PhysicsSpringJoint : public PhysicsJointKind<vv::SpringJoint> {
public:
    // These go to the joint unchanged and unchecked, so keeping the minimum distance no greater
    // than the maximum is up to whoever sets them.
    float defaultSpring = 0;
    float defaultDamper = 0;
    float defaultMinDistance = 0;
    float defaultMaxDistance = 0;
    float defaultTolerance = 0;

    std::string description() const override;
    void DidConnectTo(const SnapJoint* other, SnapSocket& movingPieceSocket, SnapSocket& stationaryPieceSocket) override;
    std::string ToString() const override;
};

// Carries the full parameter set of the most general joint. Each field here is matched by one
// setter call in DidConnectTo, and the two must be kept in step.
class PhysicsConfigurableJoint : public PhysicsJointKind<vv::ConfigurableJoint> {
public:
    // There is no field for the main axis, because it is taken from the moving socket's out
    // direction at connection.
    vv::Vector3 defaultSecondaryAxis;
    // All six motions start locked, so an untouched kind allows no movement along or about any
    // axis. Free or limit an axis here before expecting its limits or drives to matter.
    vv::ConfigurableJointMotion defaultXMotion = vv::ConfigurableJointMotion::Locked;
    vv::ConfigurableJointMotion defaultYMotion = vv::ConfigurableJointMotion::Locked;
    vv::ConfigurableJointMotion defaultZMotion = vv::ConfigurableJointMotion::Locked;
    vv::ConfigurableJointMotion defaultAngularXMotion = vv::ConfigurableJointMotion::Locked;
    vv::ConfigurableJointMotion defaultAngularYMotion = vv::ConfigurableJointMotion::Locked;
    vv::ConfigurableJointMotion defaultAngularZMotion = vv::ConfigurableJointMotion::Locked;
    CloneSoftJointLimitSpring defaultLinearLimitSpring;
    // One linear limit is shared by the three directions, while rotation about X has separate low
    // and high limits and Y and Z have one each.
    CloneSoftJointLimit defaultLinearLimit;
    CloneSoftJointLimitSpring defaultAngularXLimitSpring;
    CloneSoftJointLimit defaultLowAngularXLimit;
    CloneSoftJointLimit defaultHighAngularXLimit;
    CloneSoftJointLimitSpring defaultAngularYZLimitSpring;
    CloneSoftJointLimit defaultAngularYLimit;
    CloneSoftJointLimit defaultAngularZLimit;
    vv::Vector3 defaultTargetPosition;
    vv::Vector3 defaultTargetVelocity;
    CloneJointDrive defaultXDrive;
    CloneJointDrive defaultYDrive;
    CloneJointDrive defaultZDrive;
    vv::Quaternion defaultTargetRotation{0, 0, 0, 0};
    vv::Vector3 defaultTargetAngularVelocity;
    // The mode is passed along with all three angular drives below, whichever of them it selects.
    vv::RotationDriveMode defaultRotationDriveMode = vv::RotationDriveMode::XAndYZ;
    CloneJointDrive defaultAngularXDrive;
    CloneJointDrive defaultAngularYZDrive;
    CloneJointDrive defaultSlerpDrive;
    vv::JointProjectionMode defaultProjectionMode = vv::JointProjectionMode::None;
    // Both values are passed even while the projection mode is None.
    float defaultProjectionDistance = 0;
    float defaultProjectionAngle = 0;
    bool defaultConfiguredInWorldSpace = false;
    bool defaultSwapBodies = false;

    std::string description() const override;
    void DidConnectTo(const SnapJoint* other, SnapSocket& movingPieceSocket, SnapSocket& stationaryPieceSocket) override;
    std::string ToString() const override;
};

} // namespace velvane::snapping
