#include "platform/physics/HingeJoint.h"

namespace vv {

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

} // namespace vv
