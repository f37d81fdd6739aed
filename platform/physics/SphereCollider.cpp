/*
 * Stores centre and radius exactly as given, calling changed() after each assignment.
 */
#include "platform/physics/SphereCollider.h"

namespace vv {

void SphereCollider::setCenter(Vector3 center) {
    m_center = center;
    changed();
}

void SphereCollider::setRadius(float radius) {
    m_radius = radius;
    changed();
}

} // namespace vv
