#pragma once
// Keeps the distance between the two anchors within [minDistance, maxDistance] with a spring
// (N/m) and a damper (N·s/m) that act only outside that range widened by tolerance (metres);
// the spring's force grows from zero at the widened range's ends.
// Rotation is free.
#include "platform/physics/Joint.h"

namespace vv {

class SpringJoint : public Behaviour<SpringJoint, Joint> {
public:
    float spring() const { return m_spring; }
    void setSpring(float newtonsPerMetre);
    float damper() const { return m_damper; }
    void setDamper(float newtonSecondsPerMetre);
    float minDistance() const { return m_minDistance; }
    void setMinDistance(float metres);
    float maxDistance() const { return m_maxDistance; }
    void setMaxDistance(float metres);
    float tolerance() const { return m_tolerance; }
    void setTolerance(float metres);

    // The free six-axis constraint that links the bodies; the spring is applied as a force.
    std::string_view physicsTypeName() const override { return "btGeneric6DofSpring2Constraint"; }

private:
    float m_spring = 10.0f;
    float m_damper = 0.2f;
    float m_minDistance = 0;
    float m_maxDistance = 0;
    float m_tolerance = 0.025f;
};

} // namespace vv
