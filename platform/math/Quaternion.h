#pragma once
// Unit quaternions for rotations in the left-handed world (+X right, +Y up, +Z forward).
// A positive angle turns clockwise as seen from the tip of the axis: angleAxis(90, up) turns
// forward into right (clockwise seen from above), angleAxis(90, right) pitches forward down.
// Euler angles (x, y, z) in degrees apply z about Z, then x about X, then y about Y:
// euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
// Operations exist both as static members (Quaternion::slerp) and as free functions (slerp).
#include <string>

#include "platform/math/Vector.h"

namespace vv {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    // A zero axis gives identity.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Rotation that maps +Z to forward and +Y as close to up as possible. Zero forward gives
    // identity; forward parallel to up gives the shortest turn from +Z to forward.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation taking direction a onto direction b (any lengths; zero gives identity).
    static Quaternion fromToRotation(Vector3 a, Vector3 b);

    static Quaternion inverse(const Quaternion& q);
    static float dot(const Quaternion& a, const Quaternion& b);
    static float angle(const Quaternion& a, const Quaternion& b);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    // Euler angles in degrees, each in [0, 360). At ±90 pitch z reads back 0 and y carries the
    // whole turn about the vertical.
    Vector3 eulerAngles() const;
    // Unit length; a zero quaternion gives identity.
    Quaternion normalized() const;
    // Angle in [0, 360) and unit axis; identity gives 0 about +X.
    void toAngleAxis(float& degrees, Vector3& axis) const;
};

// Exact componentwise comparison; q and -q are the same rotation but compare unequal.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

// Composition: (a * b) * v == a * (b * v), b applied first.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

// Rotates v by the unit quaternion q.
inline Vector3 operator*(const Quaternion& q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quaternion inverse(const Quaternion& q);
float dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees, [0, 180], of the rotation taking a to b.
float angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; t clamped to [0, 1].
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegrees; never overshoots.
Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Same rotation within eps degrees (q and -q count as equal).
bool approxEqual(const Quaternion& a, const Quaternion& b, float epsDegrees = 1e-3f);
// "(x, y, z, w)" with five decimals.
std::string toString(const Quaternion& q);

} // namespace vv
