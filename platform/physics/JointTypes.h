#pragma once
// Parameter records of the joints. Angles in degrees, angular speeds in degrees per second,
// distances in metres, forces in N (torques in N·m).
#include <limits>

namespace vv {

struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0;
};

struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
};

struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

struct SoftJointLimitSpring {
    float spring = 0; // 0: a hard limit
    float damper = 0;
};

struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::max();
};

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode { XAndYZ = 0, Slerp = 1 };
enum class JointProjectionMode { None = 0, PositionAndRotation = 1, PositionOnly = 2 };

} // namespace vv
