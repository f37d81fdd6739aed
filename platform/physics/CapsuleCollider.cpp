/*
 * Stores a new capsule setting and then calls changed(), in that order so that whatever is
 * notified finds the new value in place.
 */
#include "platform/physics/CapsuleCollider.h"

namespace vv {

void CapsuleCollider::setCenter(Vector3 center) {
    m_center = center;
    changed();
}

void CapsuleCollider::setRadius(float radius) {
    m_radius = radius;
    changed();
}

void CapsuleCollider::setHeight(float height) {
    m_height = height;
    changed();
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
    m_direction = direction;
    changed();
}

} // namespace vv
