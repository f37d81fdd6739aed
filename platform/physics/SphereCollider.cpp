#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

void SphereCollider::setCenter(Vector3 center) {
    m_center = center;
    changed();
}

void SphereCollider::setRadius(float radius) {
    m_radius = radius;
    changed();
}

bool SphereCollider::buildShape(detail::BuiltShape& out, Vector3 worldScale, bool) const {
    const float largest = std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
    const float radius = std::fabs(m_radius) * largest;
    if (!(radius > 0) || !std::isfinite(radius)) {
        log::warning("SphereCollider on " + gameObject().path() + " has no usable radius; it has no shape");
        return false;
    }
    out.shape = std::make_unique<btSphereShape>(radius);
    out.volume = 4.0f / 3.0f * mathf::kPi * radius * radius * radius;
    return true;
}

} // namespace vv
