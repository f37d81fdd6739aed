#pragma once
// A sphere collider: centre in local space and radius (metres, scaled by the largest axis of the
// object's world scale).
#include "platform/physics/Collider.h"

namespace vv {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 center);
    float radius() const { return m_radius; }
    void setRadius(float radius);

private:
    Vector3 m_center;
    float m_radius = 0.5f;
};

} // namespace vv
