#pragma once
// Joint parameters as plain records a joint asset stores (all zero and false to begin with),
// each turning into the physics engine's value with the same fields.
#include "platform/physics/JointTypes.h"

namespace velvane::snapping {

struct CloneJointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 0;
    vv::JointDrive AsJointDrive() const { return {positionSpring, positionDamper, maximumForce}; }
};

struct CloneSoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
    vv::SoftJointLimitSpring AsSoftJointLimitSpring() const { return {spring, damper}; }
};

struct CloneSoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
    vv::SoftJointLimit AsSoftJointLimit() const { return {limit, bounciness, contactDistance}; }
};

struct CloneJointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    float bounceMinVelocity = 0;
    float contactDistance = 0;
    vv::JointLimits AsJointLimits() const { return {min, max, bounciness, bounceMinVelocity, contactDistance}; }
};

struct CloneJointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
    vv::JointMotor AsJointMotor() const { return {targetVelocity, force, freeSpin}; }
};

struct CloneJointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
    vv::JointSpring AsJointSpring() const { return {spring, damper, targetPosition}; }
};

} // namespace velvane::snapping
