/*
 * Checks animation curves, colour gradients and colour conversions against values that can be
 * worked out by hand. Curves and gradients are both sampled at a time between keys and hold the
 * end values outside them, so their tests share a pattern: build from keys, then evaluate a table
 * of times.
 */
#include <gtest/gtest.h>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"

namespace vv {
namespace {

TEST(AnimationCurve, FlatKeysPassThroughValuesAndClampOutside) {
    AnimationCurve curve;
    EXPECT_EQ(curve.evaluate(1.0f), 0.0f);
    // The result is the index the key lands at after sorting by time. The key at 0 goes in front
    // and gets 0, and the one at 2 gets 2. A second key at time 1 is refused with -1 and the old
    // value stays.
    EXPECT_EQ(curve.addKey(1.0f, 1.0f), 0);
    EXPECT_EQ(curve.addKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.addKey(2.0f, 0.0f), 2);
    EXPECT_EQ(curve.addKey(1.0f, 5.0f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys()[1].value, 1.0f);

    // Between flat keys the curve is 3t² - 2t³. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // where a straight line would give 0.25.
    const struct {
        float t, value;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {0.5f, 0.5f}, {0.25f, 0.15625f}, {1.5f, 0.5f}, {-3, 0}, {9, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.evaluate(c.t), c.value) << c.t;
}

TEST(AnimationCurve, FactoriesAndTangents) {
    const AnimationCurve line = AnimationCurve::linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.evaluate(1.7f), 3.4f);
    EXPECT_FLOAT_EQ(line.evaluate(3.0f), 4.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::constant(0, 1, 7).evaluate(0.3f), 7.0f);
    const AnimationCurve ease = AnimationCurve::easeInOut(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(ease.evaluate(2.0f), 15.0f);
    EXPECT_LT(ease.evaluate(1.2f), 10.0f + 10.0f * 0.1f); // slow start
    // A steep out tangent overshoots the next key's value, as Hermite should.
    const AnimationCurve steep({{0, 0, 0, 5}, {1, 1, 0, 0}});
    // Halfway, the end value adds 0.5 and the start tangent 0.125 * 5 = 0.625, which makes 1.125.
    EXPECT_GT(steep.evaluate(0.5f), 1.0f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    // Colour keys are given latest first, so they must be sorted. At 0.5 the colour is midway
    // between its keys at 0.25 and 0.75, while alpha runs over the full 0 to 1.
    const Gradient g({{Color::red(), 0.75f}, {Color::green(), 0.25f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    const struct {
        float t;
        Color expected;
    } cases[] = {
        {0.0f, {0, 1, 0, 1}},         {0.25f, {0, 1, 0, 0.75f}},  {0.5f, {0.5f, 0.5f, 0, 0.5f}},
        {1.0f, {1, 0, 0, 0}},         {-2.0f, {0, 1, 0, 1}},      {3.0f, {1, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(approxEqual(g.evaluate(c.t), c.expected)) << c.t << ": " << toString(g.evaluate(c.t));

    const Gradient single({{Color::cyan(), 0.4f}}, {});
    EXPECT_EQ(single.evaluate(0.0f), Color::cyan());
    EXPECT_EQ(single.evaluate(0.9f), Color::cyan());
    EXPECT_EQ(Gradient().evaluate(0.5f), Color::white());
}

TEST(Color, ByteAndHsvConversions) {
    // 0.5 * 255 = 127.5 goes up to 128, and the out-of-range alpha 2 is clamped to 255 instead of
    // wrapping.
    EXPECT_EQ(toColor32(Color{1, 0.5f, 0, 2}), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(toColor32(toColor(Color32{12, 200, 99, 7})), (Color32{12, 200, 99, 7}));
    EXPECT_TRUE(approxEqual(Color::fromHSV(1.0f / 3.0f, 1, 1), Color::green()));
    float h = 0, s = 0, v = 0;
    Color{0.2f, 0.4f, 0.8f, 1}.toHSV(h, s, v);
    EXPECT_TRUE(approxEqual(Color::fromHSV(h, s, v), Color{0.2f, 0.4f, 0.8f, 1}));
    EXPECT_TRUE(approxEqual(lerp(Color::black(), Color::white(), 0.25f), Color{0.25f, 0.25f, 0.25f, 1}));
}

} // namespace
} // namespace vv
