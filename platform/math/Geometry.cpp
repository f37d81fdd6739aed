/*
 * Constructs rays, planes and boxes and answers hit, overlap and nearest-point queries. Bounds
 * stores centre and half-size, so code that works on corners reads min() and max() and writes back
 * through setMinMax. The two ray queries set their output distance on a miss as well as on a hit.
 */
#include "platform/math/Geometry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vv {

Ray Ray::make(Vector3 origin, Vector3 direction) {
    const Vector3 d = direction.normalized();
    return {origin, d == Vector3::zero() ? Vector3::forward() : d};
}

Plane Plane::fromNormalAndPoint(Vector3 normal, Vector3 point) {
    const Vector3 n = normal.normalized();
    // Chosen so that the given point has distance 0: normal (0, 1, 0) through (0, 3, 0) stores -3.
    return {n, -dot(n, point)};
}

Plane Plane::fromPoints(Vector3 a, Vector3 b, Vector3 c) {
    return fromNormalAndPoint(cross(b - a, c - a), a);
}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero, so it counts as a miss.
    if (std::fabs(along) < mathf::kEpsilon) {
        enter = 0.0f;
        return false;
    }
    // From 5 units above a floor, looking straight down, along is -1 and enter is 5. An origin
    // exactly on the plane gives 0, which is not a hit.
    enter = -getDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

Bounds Bounds::fromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.setMinMax(min, max);
    return b;
}

void Bounds::setMinMax(Vector3 min, Vector3 max) {
    // The corners are not reordered, so min must not exceed max on an axis or the extents turn
    // negative. Corners 2 and 6 give extents 2 and center 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::encapsulate(Vector3 point) { setMinMax(vv::min(min(), point), vv::max(max(), point)); }

void Bounds::encapsulate(const Bounds& other) {
    setMinMax(vv::min(min(), other.min()), vv::max(max(), other.max()));
}

void Bounds::expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

void Bounds::expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
    // Slab test: the ray is inside the box where it is inside all three slabs at once.
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vector3 loV = min(), hiV = max();
    const float lo[3] = {loV.x, loV.y, loV.z};
    const float hi[3] = {hiV.x, hiV.y, hiV.z};
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, the division would give infinity, or NaN for an origin on a face,
        // so the origin alone decides.
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i];
        float t1 = (hi[i] - o[i]) / d[i];
        // A negative direction meets the hi face first; after the swap t0 is the entry and t1 the
        // exit.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::fmax(tNear, t0);
        tFar = std::fmin(tFar, t1);
    }
    // Slabs crossed at 2..4 and 5..7 give tNear 5 and tFar 4, so the ray is never in both. A
    // negative tFar puts the box behind the origin.
    if (tNear > tFar || tFar < 0.0f) {
        distance = 0.0f;
        return false;
    }
    distance = std::fmax(tNear, 0.0f);
    return true;
}

// Clamps each axis on its own: in a box from 0 to 1, a coordinate of 3 becomes 1.
Vector3 Bounds::closestPoint(Vector3 p) const { return vv::max(min(), vv::min(max(), p)); }

} // namespace vv
