#pragma once
// Lets the body turn only about the joint's axis. The angle (degrees) is the turn of the body
// relative to the connected body since the joint was built, positive in the sense of a positive
// rotation about the axis. Limits keep it within [min, max]; the motor drives the turn rate to
// targetVelocity (degrees/s) with at most `force` N·m; the spring pulls the angle towards
// targetPosition with spring N·m/rad and damper N·m·s/rad.
#include "platform/physics/Joint.h"

namespace vv {

class HingeJoint : public Behaviour<HingeJoint, Joint> {
public:
    bool useLimits() const { return m_useLimits; }
    void setUseLimits(bool use);
    const JointLimits& limits() const { return m_limits; }
    void setLimits(const JointLimits& limits);
    bool useMotor() const { return m_useMotor; }
    void setUseMotor(bool use);
    const JointMotor& motor() const { return m_motor; }
    void setMotor(const JointMotor& motor);
    bool useSpring() const { return m_useSpring; }
    void setUseSpring(bool use);
    const JointSpring& spring() const { return m_spring; }
    void setSpring(const JointSpring& spring);

    // Degrees and degrees per second, as of the last step; 0 while the joint is not built.
    float angle() const;
    float velocity() const;

    std::string_view physicsTypeName() const override { return "btHingeConstraint"; }

private:
    bool m_useLimits = false;
    bool m_useMotor = false;
    bool m_useSpring = false;
    JointLimits m_limits;
    JointMotor m_motor;
    JointSpring m_spring;
};

} // namespace vv
