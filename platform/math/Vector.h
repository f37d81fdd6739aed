/*
 * Supplies the small value types that the quaternion and matrix code computes with. Operands are
 * passed by value and results returned as new vectors, so only the compound assignments change an
 * argument. Larger operations are built from smaller ones: distance and normalized go through
 * length, lerp through lerpUnclamped, and projectOnPlane through project. Functions that divide by
 * a length check it first, while the plain division operators leave that to the caller.
 */
#pragma once
// 2, 3 and 4 component float vectors with the usual arithmetic, all inline. World space is
// left-handed: +X right, +Y up, +Z forward. Lengths in metres where they are positions,
// angles in degrees. Equality (==, !=) is exact; use approxEqual for computed values.
#include <cmath>
#include <string>

#include "platform/math/Mathf.h"

namespace vv {

struct Vector2 {
    // The default values make an empty initializer the zero vector, which normalized() relies on
    // for its fallback.
    float x = 0, y = 0;

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Skips the square root, so it is the cheaper choice when comparing against a squared limit.
    float sqrLength() const { return x * x + y * y; }
    float length() const { return std::sqrt(sqrLength()); }
    // Unit vector in the same direction; vectors shorter than kEpsilon give zero.
    Vector2 normalized() const {
        const float len = length();
        // The check prevents division by zero and keeps rounding noise from being blown up into a
        // direction.
        return len > mathf::kEpsilon ? Vector2{x / len, y / len} : Vector2{};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    // Unit vector in the same direction; vectors shorter than kEpsilon give zero.
    Vector3 normalized() const {
        const float len = length();
        // Callers can detect a failed normalization by comparing with zero(), as the quaternion
        // builders do.
        return len > mathf::kEpsilon ? Vector3{x / len, y / len, z / len} : Vector3{};
    }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    float sqrLength() const { return x * x + y * y + z * z + w * w; }
    float length() const { return std::sqrt(sqrLength()); }
    // Includes w in the length, so this is not the divide by w that turns a clip position into a
    // point. A length of kEpsilon or less gives zero.
    Vector4 normalized() const {
        const float len = length();
        return len > mathf::kEpsilon ? Vector4{x / len, y / len, z / len, w / len} : Vector4{};
    }
};

// ---- Vector2 ----
inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator+(Vector2 a) { return a; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return a * s; }
// There is no check on s: zero yields infinities or NaN, so test the length first as normalized
// and moveTowards do.
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// The right side is complete before the assignment and b is a copy, so v += v doubles v correctly.
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline Vector2& operator/=(Vector2& a, float s) { return a = a / s; }
// A vector holding NaN is unequal even to itself, while 0 and -0 match.
inline bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

inline float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float distance(Vector2 a, Vector2 b) { return (a - b).length(); }
// t outside [0, 1] extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30), where lerp stops
// at (10, 20). At t = 1 rounding may leave a tiny difference from b.
inline Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector2 lerp(Vector2 a, Vector2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
// Multiplies component by component and returns a vector; use dot for the scalar product.
inline Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// Works on each component alone, so the result may be neither input: (1, 5) and (3, 2) give (1,
// 2). fmin ignores a NaN when the other value is a number.
inline Vector2 min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
inline Vector2 max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
// Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
inline float angle(Vector2 a, Vector2 b) {
    // Both arguments carry the product of the two lengths, which cancels, so the inputs need not
    // be unit. (1, 0) and (0, 2) give atan2(2, 0), 90 degrees.
    return std::atan2(std::fabs(a.x * b.y - a.y * b.x), dot(a, b)) * mathf::kRad2Deg;
}
inline Vector2 moveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 d = target - current;
    const float len = d.length();
    // Returning target itself makes arrival exact, so callers can compare with ==. The zero test
    // matters only for a negative maxDistance, when it prevents 0 / 0.
    if (len <= maxDistance || len == 0.0f) return target;
    // From (0, 0) towards (6, 8) with a limit of 5, the length is 10 and the result (3, 4). A
    // negative limit moves away from the target.
    return current + d / len * maxDistance;
}
inline bool approxEqual(Vector2 a, Vector2 b, float eps = mathf::kEpsilon) {
    // The tolerance applies per component, so the distance between accepted points can slightly
    // exceed eps. NaN never passes.
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

// ---- Vector3 ----
inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator+(Vector3 a) { return a; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return a * s; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
inline bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// For unit vectors this is the cosine of the angle between them: positive when they point the same
// way, zero when perpendicular.
inline float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed: cross(right, up) == forward, cross(up, forward) == right.
inline Vector3 cross(Vector3 a, Vector3 b) {
    // Swapping the arguments negates the result, and parallel or zero inputs give zero. The length
    // is the product of both lengths and the sine of the angle, so normalize it when a unit axis
    // is needed.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vector3 a, Vector3 b) { return (a - b).length(); }
// Moves along the straight chord, so blending two unit directions gives a shorter vector in
// between; normalize it or use a quaternion slerp.
inline Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Vector3 lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
inline Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Together with max, folding this over a set of points gives the corners of their axis-aligned
// bounding box.
inline Vector3 min(Vector3 a, Vector3 b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
inline Vector3 max(Vector3 a, Vector3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}
// Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
inline float angle(Vector3 a, Vector3 b) {
    // atan2 stays accurate near 0 and 180 degrees, where acos of a dot product loses precision or
    // can leave its domain through rounding.
    return std::atan2(cross(a, b).length(), dot(a, b)) * mathf::kRad2Deg;
}
// Angle from `from` to `to`, positive in the sense of a positive rotation about axis
// (clockwise seen from the axis tip): signedAngle(forward, right, up) == 90.
inline float signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float a = angle(from, to);
    // Only the sign of the dot is used, so axis may have any length. Swapping the example to
    // (right, forward, up) makes the cross product point down and gives -90. An axis perpendicular
    // to the cross product leaves the angle positive.
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}
// Component of v along onNormal (any length); zero if onNormal is zero.
inline Vector3 project(Vector3 v, Vector3 onNormal) {
    const float sqr = onNormal.sqrLength();
    // Compares squares, so kEpsilon is still a limit on length.
    if (sqr < mathf::kEpsilon * mathf::kEpsilon) return {};
    // Dividing by the squared length removes both factors of onNormal. Projecting (3, 4, 0) on (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (dot(v, onNormal) / sqr);
}
// What remains lies in the plane: (3, 4, 0) with normal up leaves (3, 0, 0). A zero normal returns
// v unchanged.
inline Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
// The normal must have length one, because its length enters the result squared. (1, -1, 0)
// against up has a dot of -1 and becomes (1, 1, 0).
inline Vector3 reflect(Vector3 v, Vector3 unitNormal) { return v - unitNormal * (2.0f * dot(v, unitNormal)); }
inline Vector3 clampLength(Vector3 v, float maxLength) {
    const float len = v.length();
    // Only shortens: (6, 8, 0) with a limit of 5 is halved to (3, 4, 0), and shorter vectors pass
    // unchanged. The test for len > 0 matters when maxLength is negative and v is zero.
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}
inline Vector3 moveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 d = target - current;
    const float len = d.length();
    // As with Vector2, the last step lands exactly on target instead of overshooting it.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}
inline bool approxEqual(Vector3 a, Vector3 b, float eps = mathf::kEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// ---- Vector4 ----
inline Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vector4 operator+(Vector4 a) { return a; }
inline Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Vector4 operator*(float s, Vector4 a) { return a * s; }
inline Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
inline Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
inline Vector4& operator*=(Vector4& a, float s) { return a = a * s; }
inline Vector4& operator/=(Vector4& a, float s) { return a = a / s; }
inline bool operator==(Vector4 a, Vector4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

// Counts w as a full fourth component, so two points with w = 1 add 1 to their spatial dot
// product.
inline float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float distance(Vector4 a, Vector4 b) { return (a - b).length(); }
inline Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
inline Vector4 lerp(Vector4 a, Vector4 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
inline Vector4 scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline bool approxEqual(Vector4 a, Vector4 b, float eps = mathf::kEpsilon) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
           std::fabs(a.w - b.w) <= eps;
}

// ---- Conversions ----
inline Vector3 toVector3(Vector2 v) { return {v.x, v.y, 0.0f}; }
inline Vector2 toVector2(Vector3 v) { return {v.x, v.y}; }
// For products with a matrix, pass w = 1 for a point so that translation applies, and w = 0 for a
// direction.
inline Vector4 toVector4(Vector3 v, float w) { return {v.x, v.y, v.z, w}; }
// Drops w without dividing by it; Matrix4x4::multiplyPoint does the divide for projected points.
inline Vector3 toVector3(Vector4 v) { return {v.x, v.y, v.z}; }

// Vector3 with one decimal, "(1.0, 2.0, 3.0)", as log lines print positions; Vector2 and
// Vector4 with two: "(1.00, 2.00)", "(1.00, 2.00, 3.00, 4.00)".
std::string toString(Vector2 v);
std::string toString(Vector3 v);
std::string toString(Vector4 v);

} // namespace vv
