/*
 * Builds transform and projection matrices, inverts them and applies them to points and
 * directions. translate, rotate, scale and ortho begin with the default identity and overwrite
 * just the entries they need, while perspective begins with zero because its bottom row differs.
 * determinant and inverse share one set of 2x2 minors worked out in double, and round to float at
 * the end. The formulas address entries as (row, col), whatever the storage order.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace vv {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    // Needed because a default-constructed matrix holds ones on its diagonal.
    for (float& e : r.m) e = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 offset) {
    Matrix4x4 r;
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

Matrix4x4 Matrix4x4::rotate(const Quaternion& rotation) {
    // The formulas below hold only for unit length, so any input is normalized first; a zero
    // quaternion thereby gives the identity matrix.
    const Quaternion q = rotation.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    // A 90 degree turn about +Y has y = w = 0.7071, so this entry is 2 * (0 + 0.5) = 1 and forward
    // maps to right.
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 factors) {
    Matrix4x4 r;
    r(0, 0) = factors.x;
    r(1, 1) = factors.y;
    r(2, 2) = factors.z;
    return r;
}

// Gives translate * rotate * scale without the two full products. Scaling on the right multiplies
// whole columns, so each factor stretches along the object's own axis before the rotation.
Matrix4x4 Matrix4x4::trs(Vector3 position, const Quaternion& rotation, Vector3 factors) {
    Matrix4x4 r = rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= factors.x;
        r(row, 1) *= factors.y;
        r(row, 2) *= factors.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Half the field of view is used: 90 degrees gives 1 / tan(45) = 1, so a point with y equal to
    // z lands on the top edge.
    const float f = 1.0f / std::tan(fovYDegrees * mathf::kDeg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starting from identity would leave 1 in (3, 3) and make clip w = z + 1 instead of z.
    Matrix4x4 r = zero();
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / depth;
    // With near 1 and far 3 the row is 2z - 3. At z = 1 that is -1 over w = 1, giving -1; at z = 3
    // it is 3 over w = 3, giving +1.
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f; // clip w = view z: the camera looks down +Z
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    // The bottom row stays (0, 0, 0, 1) from identity, so w remains 1 and depth is linear. Each
    // pair of bounds must differ, as their difference is a divisor.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    // With near 1 and far 3, z maps to z - 2, which is -1 at the near plane and +1 at the far
    // plane.
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

namespace {

// 2x2 sub-determinants of the top two and bottom two rows, shared by determinant and inverse.
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23, in s for rows 0 and 1 and
    // in c for rows 2 and 3.
    double s[6];
    double c[6];
};

Minors minorsOf(const Matrix4x4& a) {
    // Widening before the products keeps cancellation in the subtractions from losing float
    // precision.
    auto e = [&a](int r, int c) { return static_cast<double>(a(r, c)); };
    Minors k{};
    k.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    k.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    k.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    k.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    k.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    k.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    k.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    k.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    k.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    k.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    k.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    k.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return k;
}

// Laplace expansion along the top two rows: each column pair in s meets the complementary pair in
// c, so the indices of every product add up to 5.
double determinantOf(const Minors& k) {
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
           k.s[5] * k.c[0];
}

} // namespace

float Matrix4x4::determinant() const { return static_cast<float>(determinantOf(minorsOf(*this))); }

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k = minorsOf(*this);
    const double det = determinantOf(k);
    // The test against zero is exact, so a nearly singular matrix is still inverted and can give
    // very large entries. An infinite or NaN determinant also ends here.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    const double inv = 1.0 / det;
    auto e = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
    const double* s = k.s;
    const double* c = k.c;
    // The transposed cofactor matrix, not yet divided by the determinant. Its left two columns use
    // the bottom-row minors c and its right two the top-row minors s.
    const double b[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3], -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3], -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1], e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1], e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0], -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0], -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0], e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0], e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * inv);
    return r;
}

// For a pure rotation this equals the inverse and is much cheaper.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    // Setting w to 1 lets the translation column take effect.
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
    if (v.w == 0.0f) return {v.x, v.y, v.z};
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Column 3 is left out, which amounts to w = 0. The result keeps any scale, so a unit direction
// may need normalizing again.
Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            // Sums go to a separate matrix, so m = m * n reads only the old entries of m.
            r(row, col) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares values rather than bytes: 0 and -0 match, while a NaN entry makes a matrix unequal even
// to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// The tolerance is absolute and applies to each entry alone; it does not grow with large
// translations.
bool approxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
    return true;
}

} // namespace vv
