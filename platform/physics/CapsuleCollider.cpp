#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/WorldImpl.h"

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

bool CapsuleCollider::buildShape(detail::BuiltShape& out, Vector3 worldScale, bool) const {
    const float s[3] = {std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)};
    const int axis = static_cast<int>(m_direction);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::fabs(m_radius) * across;
    const float height = std::fabs(m_height) * s[axis];
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(height)) {
        log::warning("CapsuleCollider on " + gameObject().path() + " has no usable radius; it has no shape");
        return false;
    }
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (m_direction) {
    case CapsuleDirection::X: out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder); break;
    case CapsuleDirection::Y: out.shape = std::make_unique<btCapsuleShape>(radius, cylinder); break;
    case CapsuleDirection::Z: out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder); break;
    }
    out.volume = mathf::kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
    return true;
}

} // namespace vv
