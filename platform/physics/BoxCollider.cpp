/*
 * Stores the box's new centre or size, then reports it through changed().
 */
#include "platform/physics/BoxCollider.h"

namespace vv {

void BoxCollider::setCenter(Vector3 center) {
    m_center = center;
    changed();
}

void BoxCollider::setSize(Vector3 size) {
    m_size = size;
    changed();
}

} // namespace vv
