#pragma once
// A box collider: centre and full size in the object's local space (metres before scaling).
#include "platform/physics/Collider.h"

namespace vv {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vector3 center() const { return m_center; }
    void setCenter(Vector3 center);
    Vector3 size() const { return m_size; }
    void setSize(Vector3 size);

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::one();
};

} // namespace vv
