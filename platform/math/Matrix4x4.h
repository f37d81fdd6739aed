#pragma once
// 4x4 float matrices for transforms and projections, column-major as OpenGL expects: element
// (row r, column c) is m[c * 4 + r], and m can be handed to glUniformMatrix4fv untransposed.
// Vectors are columns: (a * b) * p == a * (b * p). A default-constructed matrix is identity.
//
// View space is LEFT-handed and the camera looks down +Z (+X right, +Y up), matching the world.
// perspective() and ortho() map it to OpenGL clip space: the near plane goes to NDC z = -1,
// the far plane to z = +1, +X to the right of the screen and +Y to the top; for perspective,
// clip w = view z. No handedness flip is needed anywhere between world and screen.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    static Matrix4x4 translate(Vector3 offset);
    static Matrix4x4 rotate(const Quaternion& q);
    static Matrix4x4 scale(Vector3 factors);
    // Scale first, then rotate, then translate.
    static Matrix4x4 trs(Vector3 position, const Quaternion& rotation, Vector3 scale);
    // fovYDegrees is the full vertical field of view; aspect is width / height; 0 < near < far.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 column(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

    float determinant() const;
    // A singular matrix (determinant 0) gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    // Full transform with the divide by w (for projections); w == 0 leaves x, y, z undivided.
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform (ignores the bottom row): faster, for TRS matrices.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 multiplyVector(Vector3 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
bool approxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = mathf::kEpsilon);

} // namespace vv
