/*
 * Pins down the scalar helpers: rounding, wrapping, angles, smoothing and noise. Most tests are
 * tables of inputs and exact results, picked at halves, wrap points and negative values. Smoothing
 * and noise have no simple expected values, so those are sampled many times and checked for
 * bounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"

namespace vv {
namespace {

TEST(Mathf, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    // 1e15 + 0.5 is still exact in a double but far beyond 32 bits, so it catches a narrow
    // intermediate type. NaN gives 0.
    const struct {
        double in;
        long long out;
    } cases[] = {{2.5, 2},     {3.5, 4},      {-2.5, -2},          {-3.5, -4},
                 {0.5, 0},     {-0.5, 0},     {1.5, 2},            {2.4999999, 2},
                 {2.5000001, 3}, {-2.6, -3},  {1e15 + 0.5, 1000000000000000LL}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(mathf::roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(mathf::roundToInt(4.5f), 4);
    EXPECT_EQ(mathf::roundToInt(-1.5f), -2);
}

TEST(Mathf, RoundHalfEvenToTreatsDecimalHalvesAsHalves) {
    // 2.675 is stored slightly below its decimal value, yet counts as a half and goes to the even
    // 2.68. Negative decimals round left of the point: 1250 is 12.5 hundreds, which gives 12
    // hundreds.
    const struct {
        double in;
        int decimals;
        double out;
    } cases[] = {
        {0.125, 2, 0.12},  {0.135, 2, 0.14}, {2.675, 2, 2.68},   {1.005, 2, 1.0},    {-0.125, 2, -0.12},
        {0.375, 2, 0.38},  {0.1234, 3, 0.123}, {1234.5, 0, 1234.0}, {1250.0, -2, 1200.0}, {1350.0, -2, 1400.0},
        {0.1 + 0.2, 1, 0.3}, {7.0, 2, 7.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(mathf::roundHalfEvenTo(c.in, c.decimals), c.out) << c.in << " to " << c.decimals;
}

TEST(Mathf, PingPongRepeatAndDeltaAngle) {
    // With length 2 the pattern repeats every 4: 3 is on the way back and gives 1, and so does -1.
    const struct {
        float t, out;
    } pingPong[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {2.5f, 1.5f}, {-1, 1}};
    for (const auto& c : pingPong) EXPECT_FLOAT_EQ(mathf::pingPong(c.t, 2.0f), c.out) << c.t;

    EXPECT_FLOAT_EQ(mathf::repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(mathf::repeat(7.0f, 3.0f), 1.0f);

    // Results lie above -180 and up to 180 inclusive, so a half turn is positive from either side.
    const struct {
        float a, b, out;
    } delta[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 10, 10}};
    for (const auto& c : delta) EXPECT_FLOAT_EQ(mathf::deltaAngle(c.a, c.b), c.out) << c.a << " -> " << c.b;
    // The short way from 350 to 10 is +20, so halfway is 360. The result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(mathf::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    float value = 0.0f, velocity = 0.0f;
    const float dt = 0.02f, maxSpeed = 8.0f;
    for (int i = 0; i < 300; ++i) {
        // The velocity is passed by reference and carries the motion from step to step; resetting
        // it inside the loop would change the curve.
        const float next = mathf::smoothDamp(value, 10.0f, velocity, 0.5f, maxSpeed, dt);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10.0f);
        // The cap is 8 * 0.02 = 0.16 a step, with one percent left for rounding. The 300 steps
        // cover 6 seconds.
        ASSERT_LE(next - value, maxSpeed * dt * 1.01f);
        value = next;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(Mathf, PerlinNoiseIsHalfOnLatticeAndVariesWithinUnitRange) {
    EXPECT_FLOAT_EQ(mathf::perlinNoise(3.0f, -7.0f), 0.5f);
    // Start at the opposite ends, so the first sample replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            const float n = mathf::perlinNoise(i * 0.137f, j * 0.091f);
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // A function stuck at 0.5 would pass both range checks; this spread rules it out.
    EXPECT_GT(hi - lo, 0.4f);
    EXPECT_NEAR(mathf::perlinNoise(1.3f, 2.7f), mathf::perlinNoise(1.3001f, 2.7f), 1e-3f);
}

} // namespace
} // namespace vv
