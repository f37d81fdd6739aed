#pragma once
// A capsule collider: centre in local space, radius, total height (end to end, at least twice
// the radius) and the local axis it lies along.
#include "platform/physics/Collider.h"

namespace vv {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 center);
    float radius() const { return m_radius; }
    void setRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    CapsuleDirection direction() const { return m_direction; }
    void setDirection(CapsuleDirection direction);

private:
    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    CapsuleDirection m_direction = CapsuleDirection::Y;
};

} // namespace vv
