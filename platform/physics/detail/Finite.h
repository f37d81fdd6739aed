#pragma once
// Engine-internal: the finiteness checks the physics components run on their input.
#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {
class Rigidbody;
}

namespace vv::detail {

inline bool isFinite(float f) { return std::isfinite(f); }
inline bool isFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Logs that a Rigidbody setting was not finite and ignored; returns finite.
bool checkFinite(const Rigidbody& body, const char* what, bool finite);

} // namespace vv::detail
