/*
 * Checks rotations by what they do to vectors and by the angle between them, seldom by raw
 * components, because a quaternion and its negation are the same rotation. Angles are in degrees.
 * Euler angles turn about z first, then x, then y, and a product applies its right factor first.
 */
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"

namespace vv {
namespace {

// Prints both vectors on failure; the tests with tables add a trace that names the case.
void expectNear(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    EXPECT_TRUE(approxEqual(actual, expected, eps)) << toString(actual) << " vs " << toString(expected);
}

// Many triples describe one rotation, so the table holds the form that is read back. A pitch of
// 100 returns as 80 with yaw and roll turned by 180. At pitch 90 the yaw is 30 - 20 = 10, and at
// 270 it is 30 + 20 = 50.
TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    const struct {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{359.9f, 0.1f, 359.5f}, {359.9f, 0.1f, 359.5f}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0.001f, 359.999f, 0}, {0.001f, 359.999f, 0}},
        {{89.9f, 45, 10}, {89.9f, 45, 10}},
        {{100, 0, 0}, {80, 180, 180}},
        {{0, 720, 0}, {0, 0, 0}},
        // At ±90 pitch the roll folds into the yaw: only y - z (or y + z) survives.
        {{90, 30, 20}, {90, 10, 0}},
        {{270, 30, 20}, {270, 50, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::euler(c.in).eulerAngles();
        SCOPED_TRACE(toString(c.in) + " read back as " + toString(e));
        // The upper bound is strict: a tiny negative angle that rounds up to 360 when wrapped must
        // come back as 0.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Compared as an angle difference, so 359.999 and 0 count as 0.001 apart and not as almost
        // a full turn.
        EXPECT_NEAR(mathf::deltaAngle(e.x, c.out.x), 0.0f, 0.01f);
        EXPECT_NEAR(mathf::deltaAngle(e.y, c.out.y), 0.0f, 0.01f);
        EXPECT_NEAR(mathf::deltaAngle(e.z, c.out.z), 0.0f, 0.01f);
        // Whatever triple came back, it must rebuild the same rotation as the input.
        EXPECT_LT(angle(Quaternion::euler(e), Quaternion::euler(c.in)), 0.01f);
    }
}

// The last two products use the same factors in opposite order. With the turn about right applied
// first, forward goes to down and the turn about up leaves it there. With the turn about up first,
// forward goes to right and stays there.
TEST(Quaternion, RotatesVectorsClockwiseSeenFromTheAxisTip) {
    const struct {
        Quaternion q;
        Vector3 v, out;
    } cases[] = {
        {Quaternion::angleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
        {Quaternion::angleAxis(90, Vector3::up()), Vector3::right(), Vector3::back()},
        {Quaternion::angleAxis(90, Vector3::right()), Vector3::forward(), Vector3::down()},
        {Quaternion::angleAxis(90, Vector3::forward()), Vector3::right(), Vector3::up()},
        {Quaternion::angleAxis(180, Vector3::up()), {1, 2, 3}, {-1, 2, -3}},
        {Quaternion::euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {Quaternion::euler(0, 0, 90), Vector3::up(), Vector3::left()},
        // z, then x, then y: pitch down 30, then turn right 90.
        {Quaternion::euler(30, 90, 0), Vector3::forward(), {0.8660254f, -0.5f, 0}},
        {Quaternion::angleAxis(90, Vector3::up()) * Quaternion::angleAxis(90, Vector3::right()), Vector3::forward(),
         Vector3::down()},
        {Quaternion::angleAxis(90, Vector3::right()) * Quaternion::angleAxis(90, Vector3::up()), Vector3::forward(),
         Vector3::right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.q));
        expectNear(c.q * c.v, c.out);
    }
    // A rotation followed by its inverse must give the vector back; the vector is not of unit
    // length, so a change of length would show too.
    expectNear(inverse(Quaternion::euler(10, 20, 30)) * (Quaternion::euler(10, 20, 30) * Vector3{1, 2, 3}), {1, 2, 3});
}

TEST(Quaternion, LookRotationMapsForwardAndKeepsUp) {
    const struct {
        Vector3 forward, up;
    } cases[] = {
        {{1, 0, 0}, Vector3::up()}, {{0, 0, -1}, Vector3::up()},    {{1, 1, 1}, Vector3::up()},
        {{0, -1, 1}, Vector3::up()}, {{2, 0, 0}, {0, 0, 1}},        {{0.3f, -0.2f, -5}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.forward) + " up " + toString(c.up));
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        // The forward vectors have various lengths, and only their direction may matter.
        expectNear(q * Vector3::forward(), c.forward.normalized());
        // Up can be met only as far as it is perpendicular to forward. For forward (1, 1, 1) and
        // up (0, 1, 0) the part left is (-1/3, 2/3, -1/3), which is then normalised.
        expectNear(q * Vector3::up(), projectOnPlane(c.up, c.forward).normalized());
    }
    // Forward along up: any up is as good as another, but forward must still be met.
    expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // The opposite parallel case, with a length other than 1 as well.
    expectNear(Quaternion::lookRotation({0, -3, 0}) * Vector3::forward(), Vector3::down());
    // A zero forward has no direction, so the identity is returned and no NaN spreads into
    // transforms.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, AngleBetweenRotations) {
    const Quaternion q = Quaternion::euler(10, 20, 30);
    // The negated copy of q must be 0 degrees away, not 360. The 0.01 degree case guards
    // precision: the cosine of so small an angle rounds to 1 in a float, so a plain arc cosine
    // would return 0 and miss the tolerance.
    const struct {
        Quaternion a, b;
        float degrees;
    } cases[] = {
        {Quaternion::identity(), Quaternion::angleAxis(30, Vector3::up()), 30},
        {Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0), 20},
        {Quaternion::angleAxis(170, Vector3::up()), Quaternion::angleAxis(-170, Vector3::up()), 20},
        {q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0},
        {q, q * Quaternion::angleAxis(0.01f, {1, 2, 3}), 0.01f},
        {Quaternion::identity(), Quaternion::angleAxis(180, Vector3::right()), 180},
    };
    for (const auto& c : cases) EXPECT_NEAR(angle(c.a, c.b), c.degrees, 1e-3f) << toString(c.a) << toString(c.b);
}

TEST(Quaternion, SlerpRotateTowardsAndFromTo) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::angleAxis(90, Vector3::up());
    EXPECT_TRUE(approxEqual(slerp(a, b, 0.5f), Quaternion::angleAxis(45, Vector3::up())));
    // A factor beyond 1 is clamped and stops at b; it does not turn on to 180 degrees.
    EXPECT_TRUE(approxEqual(slerp(a, b, 2.0f), b));
    // The shorter arc is taken even when the quaternions sit on opposite hemispheres.
    EXPECT_TRUE(approxEqual(slerp(a, Quaternion{-b.x, -b.y, -b.z, -b.w}, 0.5f), slerp(a, b, 0.5f)));
    // The step is in degrees. A step larger than the angle left ends exactly on the target.
    EXPECT_NEAR(angle(a, rotateTowards(a, b, 30)), 30.0f, 1e-3f);
    EXPECT_TRUE(approxEqual(rotateTowards(a, b, 500), b));

    // Opposite vectors have no single turning axis, since any perpendicular one will do, so the
    // check asks where the vector lands and not which rotation was chosen. The last pair differs
    // only in length.
    const struct {
        Vector3 from, to;
    } cases[] = {{Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0, 1}}, {Vector3::up(), Vector3::down()},
                 {Vector3::right(), Vector3::left()}, {{0, 0, 2}, {0, 0, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.from) + " -> " + toString(c.to));
        // The start is normalised because a rotation cannot change length.
        expectNear(Quaternion::fromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized());
    }

    float deg = 0;
    Vector3 axis;
    // 250 degrees about down comes back as given, not as the equal turn of 110 about up. The axis
    // of length 2 comes back as a unit vector.
    Quaternion::angleAxis(250, {0, -2, 0}).toAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 250.0f, 1e-3f);
    expectNear(axis, Vector3::down());
}

} // namespace
} // namespace vv
