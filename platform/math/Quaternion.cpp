/*
 * Creates rotations from angles, axes and directions, reads them back as angles, and blends
 * between them. Trigonometry runs in double and is rounded to float when a result is stored.
 * lookRotation builds an orthonormal basis and hands it to fromBasis, or falls back on
 * fromToRotation when up gives no usable side axis. angle measures the relative rotation through
 * inverse, and rotateTowards and approxEqual rest on it. The static members at the end forward to
 * the free functions.
 */
#include "platform/math/Quaternion.h"

#include <cmath>
#include <cstdio>

namespace vv {

namespace {

constexpr double kDeg2RadD = 3.14159265358979323846 / 180.0;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;

// Wraps degrees into [0, 360); a value that rounds to 360 in float reads as 0.
float wrapDegrees(double degrees) {
    // fmod keeps the sign of its input: -450 becomes -90 here and 270 after the next line.
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    const auto f = static_cast<float>(d);
    // An input of -1e-9 becomes 359.999999999, which the cast rounds up to 360.
    return f >= 360.0f ? 0.0f : f;
}

// Quaternion of the rotation whose basis columns are right, up and forward (orthonormal).
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| is above one half
    // and can be divided by. Otherwise the largest diagonal entry picks the largest of x, y and z
    // as divisor.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // Here s is 1 / (4w). Identity has trace 3, so s = 0.25 and w = 0.25 / 0.25 = 1.
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // Here s is 4y. A half turn about +Y has the diagonal (-1, 1, -1), so s = 4, y = 1 and w =
        // 0.
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    const double hx = xDeg * kDeg2RadD * 0.5, hy = yDeg * kDeg2RadD * 0.5, hz = zDeg * kDeg2RadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // normalized() returns exact zero for a too short axis, so the exact comparison is enough.
    if (n == Vector3::zero()) return identity();
    // A quaternion holds half the angle: 90 degrees gives sine and cosine of 45, both 0.7071. A
    // 360 degree turn gives w = -1, the same rotation as identity.
    const double half = degrees * kDeg2RadD * 0.5;
    const auto s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 right = cross(up, f);
    // The length is that of up times the sine of the angle between the two, so a zero or very
    // short up also takes this path.
    if (right.length() < mathf::kEpsilon) return fromToRotation(Vector3::forward(), f);
    const Vector3 r = right.normalized();
    // The order of the cross product matters: cross(r, f) would point down and give a mirrored
    // basis, which no quaternion can express.
    return fromBasis(r, cross(f, r), f);
}

Quaternion Quaternion::fromToRotation(Vector3 a, Vector3 b) {
    const Vector3 from = a.normalized();
    const Vector3 to = b.normalized();
    if (from == Vector3::zero() || to == Vector3::zero()) return identity();
    // The vv:: prefix is needed because inside a member plain dot finds the static Quaternion
    // overload, which hides the vector one.
    const float d = vv::dot(from, to);
    // Near a half turn both the cross product and 1 + d approach zero, so the formula below would
    // have no reliable axis.
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: any axis perpendicular to `from` does the half turn.
        Vector3 axis = cross(Vector3::right(), from);
        // Reached when `from` lies along X; up is then perpendicular to it.
        if (axis.length() < mathf::kEpsilon) axis = cross(Vector3::up(), from);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = cross(from, to);
    // The parts are sin and 1 + cos of the full angle, whose ratio is the tangent of the half
    // angle, so normalizing yields the rotation without trigonometry. Forward to right gives (0,
    // 1, 0, 1), then (0, 0.7071, 0, 0.7071).
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    const double n2 = double(x) * x + double(y) * y + double(z) * z + double(w) * w;
    if (n2 <= 0.0) return {};
    // Dividing by the squared length makes the matrix entries right for quaternions that are not
    // unit length.
    const double s = 2.0 / n2;
    const double xx = x * s * x, yy = y * s * y, zz = z * s * z;
    const double xy = x * s * y, xz = x * s * z, yz = y * s * z;
    const double wx = w * s * x, wy = w * s * y, wz = w * s * z;
    // Entries of R = Ry(y) * Rx(x) * Rz(z): m12 = -sin x, m02 / m22 carry y, m10 / m11 carry z.
    const double m00 = 1.0 - (yy + zz), m02 = xz + wy, m10 = xy + wz, m11 = 1.0 - (xx + zz);
    const double m12 = yz - wx, m20 = xz - wy, m22 = 1.0 - (xx + yy);
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    // cosX is never negative, so x lies within ±90 before wrapping. Other inputs return as an
    // equivalent triple: euler(120, 0, 0) reads back as (60, 180, 180).
    const double ex = std::atan2(-m12, cosX);
    double ey = 0.0, ez = 0.0;
    if (cosX > 1e-5) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis, so z is folded into y.
        ey = std::atan2(-m20, m00);
    }
    return {wrapDegrees(ex * kRad2DegD), wrapDegrees(ey * kRad2DegD), wrapDegrees(ez * kRad2DegD)};
}

Quaternion Quaternion::normalized() const {
    // Dividing by exactly one changes nothing; most stored rotations are already unit.
    const float squared = x * x + y * y + z * z + w * w;
    if (squared == 1.0f) return *this;
    const float n = std::sqrt(squared);
    // The negated comparison also sends a NaN length to identity.
    if (!(n > 1e-12f)) return identity();
    if (n == 1.0f) return *this;
    return {x / n, y / n, z / n, w / n};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const Vector3 v{q.x, q.y, q.z};
    const float s = v.length();
    // A negative w gives angles above 180, so a 270 degree turn is reported as 270 about the same
    // axis. w = -1 gives 360, which wraps to 0.
    degrees = wrapDegrees(2.0 * std::atan2(double(s), double(q.w)) * kRad2DegD);
    axis = s > 1e-7f ? v / s : Vector3::right();
    if (degrees == 0.0f) axis = Vector3::right();
}

Quaternion inverse(const Quaternion& q) {
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n2 > 0.0f)) return Quaternion::identity();
    // Conjugate over squared length, a true inverse for any nonzero length.
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation; atan2 keeps small angles exact where acos would not.
    const Quaternion r = inverse(a) * b;
    const float s = Vector3{r.x, r.y, r.z}.length();
    // The absolute value treats q and -q alike and limits the result to 180. Any common scale
    // cancels in atan2.
    return static_cast<float>(2.0 * std::atan2(double(s), std::fabs(double(r.w))) * kRad2DegD);
}

Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double d = dot(a, b);
    double sign = 1.0;
    // A negative dot means b is on the far side; negating it selects the same rotation by the
    // shorter arc. At t = 1 the result is then -b.
    if (d < 0.0) {
        d = -d;
        sign = -1.0;
    }
    double wa = 1.0 - t, wb = t;
    // Nearly equal inputs keep the linear weights, since sinTheta would approach zero and a dot
    // rounded above 1 would make acos return NaN.
    if (d < 0.9999) {
        const double theta = std::acos(d);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return Quaternion{static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                      static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)}
        .normalized();
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float total = angle(from, to);
    // Avoids dividing by zero below.
    if (total == 0.0f) return to;
    // With 90 degrees between them and a limit of 30, t is 1/3. A negative limit gives a negative
    // t and turns away from the target.
    return slerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / total));
}

bool approxEqual(const Quaternion& a, const Quaternion& b, float epsDegrees) { return angle(a, b) <= epsDegrees; }

std::string toString(const Quaternion& q) {
    char text[256];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return text;
}

// Without vv:: these calls would find the static member itself and recurse forever.
Quaternion Quaternion::inverse(const Quaternion& q) { return vv::inverse(q); }
float Quaternion::dot(const Quaternion& a, const Quaternion& b) { return vv::dot(a, b); }
float Quaternion::angle(const Quaternion& a, const Quaternion& b) { return vv::angle(a, b); }
Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) { return vv::slerp(a, b, t); }
Quaternion Quaternion::slerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return vv::slerpUnclamped(a, b, t);
}
Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    return vv::rotateTowards(from, to, maxDegrees);
}

} // namespace vv
