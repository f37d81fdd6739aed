/*
 * Checks the vector helpers for axis conventions, degenerate input and text form. Where a zero
 * vector or an overlong step has no natural answer, the tests fix the result that callers may rely
 * on.
 */
#include <gtest/gtest.h>

#include "platform/math/Vector.h"

namespace vv {
namespace {

TEST(Vector3, CrossAndSignedAngleFollowTheLeftHandedAxes) {
    EXPECT_EQ(cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_FLOAT_EQ(signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(signedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
    // The cosine of an angle this small rounds to 1 in a float, so an arc cosine would give 0. The
    // tolerance is tight enough to notice.
    EXPECT_NEAR(angle(Vector3{1, 0, 0}, Vector3{1, 1e-4f, 0}), 1e-4f * mathf::kRad2Deg, 1e-6f);
}

TEST(Vector3, ProjectionsAndDegenerateInputs) {
    const Vector3 v{3, 4, 5};
    // The axis has length 2 and must not scale the result, which stays at 4.
    EXPECT_EQ(project(v, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(projectOnPlane(v, Vector3::up()), (Vector3{3, 0, 5}));
    // Dividing by the zero axis's length would give NaN; the agreed result is zero.
    EXPECT_EQ(project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(moveTowards(Vector3::zero(), Vector3{0, 0, 10}, 3.0f), (Vector3{0, 0, 3}));
    // The step of 3 is longer than the distance of 1, so the move ends on the target and does not
    // pass it.
    EXPECT_EQ(moveTowards(Vector3::zero(), Vector3{0, 0, 1}, 3.0f), (Vector3{0, 0, 1}));
    EXPECT_EQ(lerp(Vector3::zero(), Vector3::one(), 2.0f), Vector3::one());
}

TEST(Vector3, ToStringUsesOneDecimalAndVector2Two) {
    EXPECT_EQ(toString(Vector3{1, 2.04f, -3.26f}), "(1.0, 2.0, -3.3)");
    EXPECT_EQ(toString(Vector2{0.5f, 1}), "(0.50, 1.00)");
}

} // namespace
} // namespace vv
