#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

void BoxCollider::setCenter(Vector3 center) {
    m_center = center;
    changed();
}

void BoxCollider::setSize(Vector3 size) {
    m_size = size;
    changed();
}

bool BoxCollider::buildShape(detail::BuiltShape& out, Vector3 worldScale, bool) const {
    const Vector3 s = scale(m_size, worldScale);
    Vector3 half{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    if (!detail::isFinite(half)) {
        log::warning("BoxCollider on " + gameObject().path() + " has a non-finite size; it has no shape");
        return false;
    }
    // A flat box stays a thin slab; Bullet's rounding margin must fit inside the box.
    constexpr float kThinnest = 0.0005f;
    half = max(half, Vector3::one() * kThinnest);
    auto box = std::make_unique<btBoxShape>(detail::toBt(half));
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

} // namespace vv
