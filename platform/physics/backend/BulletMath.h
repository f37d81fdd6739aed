#pragma once
// Conversions between our math types and Bullet's. Our quaternions and cross products use the
// same formulas as Bullet's, so components map one to one with no axis flips.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/detail/Finite.h"

namespace vv::backend {

using detail::isFinite;

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vector3 position, const Quaternion& rotation) {
    return btTransform(toBt(rotation.normalized()), toBt(position));
}

inline bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace vv::backend
