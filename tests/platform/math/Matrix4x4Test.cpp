/*
 * Checks projections, inverses and composed transforms by sending points through the matrices and
 * comparing with values computed another way. Points are column vectors to the right of the
 * matrix, so in a product the rightmost factor acts first. View space looks along positive z, and
 * depth ends up between -1 and 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Matrix4x4.h"

namespace vv {
namespace {

// Divides by w after projecting. Under perspective, clip z alone is not yet a depth that can be
// compared.
float ndcZ(const Matrix4x4& p, Vector3 view) {
    const Vector4 clip = p * toVector4(view, 1.0f);
    return clip.z / clip.w;
}

TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
    const float nearPlane = 0.3f, farPlane = 1000.0f;
    const Matrix4x4 p = Matrix4x4::perspective(60.0f, 16.0f / 9.0f, nearPlane, farPlane);
    EXPECT_NEAR(ndcZ(p, {0, 0, nearPlane}), -1.0f, 1e-5f);
    EXPECT_NEAR(ndcZ(p, {0.1f, -0.05f, nearPlane}), -1.0f, 1e-5f);
    EXPECT_NEAR(ndcZ(p, {0, 0, farPlane}), 1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(p, {40, 30, farPlane}), 1.0f, 1e-4f);
    // Top edge of the field of view and right edge of the screen, 10 m ahead.
    const float halfHeight = 10.0f * std::tan(30.0f * mathf::kDeg2Rad);
    // Half of the 60 degree field is 30, so at distance 10 the top edge is at 10 * tan 30, about
    // 5.77. The right edge is 16/9 of that.
    const Vector3 corner = p.multiplyPoint({halfHeight * 16.0f / 9.0f, halfHeight, 10.0f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);

    const Matrix4x4 o = Matrix4x4::ortho(-4, 4, -3, 3, 1, 11);
    // The right, bottom and near corner of the box, which must land on 1, -1 and -1.
    EXPECT_TRUE(approxEqual(o.multiplyPoint({4, -3, 1}), {1, -1, -1}));
    EXPECT_TRUE(approxEqual(o.multiplyPoint({0, 0, 11}), {0, 0, 1}));
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    const Matrix4x4 cases[] = {
        Matrix4x4::trs({1, -2, 3}, Quaternion::euler(10, 20, 30), {2, 0.5f, 3}),
        Matrix4x4::perspective(45.0f, 1.5f, 0.1f, 100.0f),
        Matrix4x4::ortho(-4, 4, -3, 3, 1, 11),
        Matrix4x4::perspective(70.0f, 0.5f, 1.0f, 50.0f) * Matrix4x4::trs({5, 0, -1}, Quaternion::euler(0, 45, 0), {1, 1, 1}),
    };
    for (const auto& m : cases) {
        // Tested on both sides, since the rounding error differs; the second product gets a wider
        // tolerance.
        EXPECT_TRUE(approxEqual(m.inverse() * m, Matrix4x4::identity(), 1e-5f));
        EXPECT_TRUE(approxEqual(m * m.inverse(), Matrix4x4::identity(), 1e-4f));
    }
    // A zero scale flattens space and cannot be undone. The result is then the zero matrix, which
    // callers can test for, not infinities or NaN.
    EXPECT_EQ(Matrix4x4::scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 pos{1, 2, 3}, s{2, 3, 4}, p{1, 1, 1};
    const Quaternion rot = Quaternion::euler(30, 60, 90);
    const Matrix4x4 m = Matrix4x4::trs(pos, rot, s);
    // Built from the quaternion and vectors alone, so it does not depend on the matrix code under
    // test.
    const Vector3 expected = pos + rot * scale(s, p);
    EXPECT_TRUE(approxEqual(m.multiplyPoint3x4(p), expected));
    EXPECT_TRUE(approxEqual(m.multiplyPoint(p), expected));
    EXPECT_TRUE(approxEqual(m.multiplyVector(p), rot * scale(s, p)));
    EXPECT_TRUE(approxEqual(Matrix4x4::translate(pos) * Matrix4x4::rotate(rot) * Matrix4x4::scale(s), m));
    // A rotation leaves volume alone, so only the scale counts: 2 * 3 * 4 = 24.
    EXPECT_FLOAT_EQ(m.determinant(), 24.0f);
    // Column-major storage: translation sits in m[12..14].
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    // Arguments are row, then column: transposing moves the translation from the last column to
    // the last row.
    EXPECT_EQ(m.transpose()(3, 0), 1.0f);
}

} // namespace
} // namespace vv
