// The sky's arithmetic without a scene: the clock on the day's circle, the shades either side
// of it, the painted column, the stars' window and the sky's fit to a view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scenery/SkyClock.h"

namespace velvane::scenery {
namespace {

// Tests the sky's functions on plain numbers, with times given as seconds since midnight.
// stepClock advances a time and wraps it onto the day, pickShades finds the shades on either side
// of it, and blendShades turns that pick and the clock's rate into two indices and a weight.
// skyColumn goes through the same choice to paint the pixels, while starAlpha and skySize stand on
// their own.
constexpr double hm(int h, int m) { return h * 3600.0 + m * 60.0; }
// Whole seconds for the window limits of starAlpha, which are integers, unlike the clock.
constexpr int hmInt(int h, int m) { return h * 3600 + m * 60; }

DistinctTimeShade shade(int hour, int minute, vv::Color bottom, vv::Color top) {
    return {hour, minute, vv::Gradient({{bottom, 0}, {top, 1}}, {})};
}

TEST(SkyClock, AnyNumberOfSecondsWrapsOntoTheDay) {
    struct Case {
        double in, out;
    };
    // The result lies in 0 up to but not including 86400, so -1 becomes 86399 and 86400 becomes 0.
    // NaN is turned into 0, since it would otherwise stay in the clock for good.
    for (const Case c : {Case{-1, 86399}, Case{86400, 0}, Case{3 * 86400.0 + 5, 5}, Case{-2 * 86400.0 - 10, 86390},
                         Case{43200, 43200}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        EXPECT_DOUBLE_EQ(wrapDaySeconds(c.in), c.out) << c.in;
    }
    // Adding 86400 to so small a negative number rounds to exactly 86400 in a double, which is
    // outside the range. A plain remainder with a correction would return that.
    const double nearlyZero = wrapDaySeconds(-1e-13);
    EXPECT_GE(nearlyZero, 0);
    EXPECT_LT(nearlyZero, 86400);
}

TEST(SkyClock, AFrameOfMoreThanADayStaysOnTheDayAndAnHourASecondWrapsAtMidnight) {
    // One second at a rate of three days a second is three whole turns, so the clock is back at
    // 100 from either direction.
    EXPECT_DOUBLE_EQ(stepClock(100, 3 * 86400, 1), 100);
    EXPECT_DOUBLE_EQ(stepClock(100, -3 * 86400, 1), 100);
    double t = hm(23, 59);
    for (int frame = 0; frame < 2; ++frame) t = stepClock(t, 3600, 1.0f / 60);
    EXPECT_NEAR(t, 60, 1e-4) << "a minute a frame: 23:59 to 00:00 to 00:01";
}

TEST(SkyClock, ARealTimeSkyKeepsTimeThroughTheNight) {
    double t = hm(4, 33);
    // Adds 216000 small steps to a clock kept in double. A float beyond 16384 has a spacing of
    // about 0.002 s, so each step of 0.0167 s would be rounded to 0.0176 s, and the hour would end
    // some three minutes off.
    for (int frame = 0; frame < 60 * 3600; ++frame) t = stepClock(t, 1, 1.0f / 60);
    EXPECT_NEAR(t, hm(5, 33), 0.01) << "an hour of frames is an hour";
}

TEST(SkyClock, TheClockLiesBetweenTheNearestShadesOnEitherSide) {
    const std::vector<DistinctTimeShade> shades{shade(6, 0, vv::Color::black(), vv::Color::black()),
                                                shade(18, 0, vv::Color::white(), vv::Color::white())};
    const ShadePick noon = pickShades(shades, hm(12, 0));
    EXPECT_EQ(noon.previous, 0);
    EXPECT_EQ(noon.next, 1);
    // A clock running forward blends from the earlier shade to the later one: 6 of the 12 hours
    // have passed, so the weight is 0.5.
    const ShadeBlend forward = blendShades(noon, 1);
    EXPECT_EQ(forward.from, 0);
    EXPECT_EQ(forward.to, 1);
    EXPECT_FLOAT_EQ(forward.weight, 0.5f);
    // Before the first shade of the day the previous one is yesterday's 18:00, so the search has
    // to go round midnight.
    const ShadePick night = pickShades(shades, hm(3, 0));
    EXPECT_EQ(night.previous, 1);
    EXPECT_EQ(night.next, 0);
    // A negative rate swaps the two ends, and the weight counts from the later shade, 3 h of 12 h.
    // The size of the rate has no effect.
    const ShadeBlend backward = blendShades(night, -60);
    EXPECT_EQ(backward.from, 0);
    EXPECT_EQ(backward.to, 1);
    EXPECT_FLOAT_EQ(backward.weight, 0.25f) << "3 h until the dawn shade of 12 h between them";
    // Exactly on a shade, that shade is the starting one with weight 0, so its colours show
    // unmixed.
    const ShadeBlend onShade = blendShades(pickShades(shades, hm(18, 0)), 1);
    EXPECT_EQ(onShade.from, 1);
    EXPECT_FLOAT_EQ(onShade.weight, 0);
    const std::vector<DistinctTimeShade> twins{shades[0], shades[0]};
    // Two shades at the same time: the lower index wins on both sides.
    const ShadePick tie = pickShades(twins, hm(9, 0));
    EXPECT_EQ(tie.previous, 0);
    EXPECT_EQ(tie.next, 0);
}

TEST(SkyClock, TheColumnBlendsBothGradientsRowByRowFromTheBottom) {
    const std::vector<DistinctTimeShade> shades{shade(6, 0, vv::Color::black(), vv::Color::white()),
                                                shade(18, 0, vv::Color::red(), vv::Color::red())};
    const auto dawn = skyColumn(shades, hm(6, 0), 1, 4);
    ASSERT_EQ(dawn.size(), 4u);
    EXPECT_EQ(dawn[0], (vv::Color32{0, 0, 0, 255}));
    // Row i of n is sampled at i / n, so row 2 of 4 is the gradient's middle, and 127.5 rounds up
    // to 128.
    EXPECT_EQ(dawn[2], (vv::Color32{128, 128, 128, 255}));
    const auto noon = skyColumn(shades, hm(12, 0), 1, 4);
    EXPECT_EQ(noon[0], (vv::Color32{128, 0, 0, 255}));
    // Half of the grey 0.5 and half of red give 0.75, 0.25 and 0.25, which are 191, 64 and 64
    // after rounding.
    EXPECT_EQ(noon[2], (vv::Color32{191, 64, 64, 255}));
}

TEST(SkyClock, StarsShowOverTheirWindowAndFadeAtItsEnds) {
    struct Case {
        double t;
        int start, end, fade;
        float alpha;
    };
    const int s22 = 22 * 3600, e5 = 5 * 3600, f30 = 1800;
    // The expected alpha is the time to the nearer end of the window divided by the fade, held at
    // 1, and 0 outside. At 13:45 in a window of 10:00 to 14:00 with an hour's fade, 15 of 60
    // minutes are left, so 0.25. A fade of 0 must skip the division.
    const Case cases[] = {
        {hm(22, 15), s22, e5, f30, 0.5f}, {hm(23, 0), s22, e5, f30, 1},   {hm(4, 0), s22, e5, f30, 1},
        {hm(4, 45), s22, e5, f30, 0.5f},  {hm(12, 0), s22, e5, f30, 0},   {hm(21, 59), s22, e5, f30, 0},
        {hm(5, 1), s22, e5, f30, 0},
        // Within a day.
        {hm(10, 30), 36000, 50400, 3600, 0.5f}, {hm(12, 0), 36000, 50400, 3600, 1}, {hm(13, 45), 36000, 50400, 3600, 0.25f},
        {hm(15, 0), 36000, 50400, 3600, 0},
        // A fade across midnight rises on through it.
        {hm(23, 55), hmInt(23, 45), hmInt(3, 0), f30, 1.0f / 3}, {hm(0, 0), hmInt(23, 45), hmInt(3, 0), f30, 0.5f},
        {hm(0, 10), hmInt(23, 45), hmInt(3, 0), f30, 25.0f / 30},
        // A window shorter than both fades: the nearer end decides.
        {hm(22, 10), s22, hmInt(22, 20), f30, 1.0f / 3}, {hm(22, 15), s22, hmInt(22, 20), f30, 1.0f / 6},
        // No fade: at once.
        {hm(22, 0), s22, e5, 0, 1}, {hm(4, 59), s22, e5, 0, 1}, {hm(5, 0) + 1, s22, e5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(starAlpha(c.t, c.start, c.end, c.fade), c.alpha, 1e-6f) << c.t << " in " << c.start << ".." << c.end;
}

TEST(SkyClock, TheSkyCoversTheViewWhateverItsRows) {
    for (int rows : {16, 128, 2048}) {
        // Width and height are half extents, like the camera's orthographic size, hence the
        // doubling below. With 16 rows the sprite is 0.16 high and needs a scale of 62.5 to fill
        // 10.
        const SkySize size = skySize(5, 16.0f / 9, rows, 1);
        EXPECT_FLOAT_EQ(size.backgroundWidth, 5 * 16.0f / 9);
        EXPECT_FLOAT_EQ(size.backgroundHeight, 5);
        // A 1 × rows sprite at 100 pixels a metre is 0.01 by rows / 100 metres.
        EXPECT_FLOAT_EQ(size.scale.x * 0.01f, 2 * size.backgroundWidth);
        EXPECT_FLOAT_EQ(size.scale.y * static_cast<float>(rows) / 100, 2 * size.backgroundHeight);
    }
    // The last argument multiplies both extents: 3 * 2 = 6.
    const SkySize doubled = skySize(3, 1, 64, 2);
    EXPECT_FLOAT_EQ(doubled.backgroundWidth, 6);
    EXPECT_FLOAT_EQ(doubled.backgroundHeight, 6);
}

TEST(SkyClock, EightHeightsAreOfferedAndNoOther) {
    for (int px : {16, 32, 64, 128, 256, 512, 1024, 2048}) EXPECT_EQ(skyPixels(static_cast<SkyResolution>(px)), px);
    // A cast can put any integer into the enum, and 0 tells the caller that the height isn't
    // offered.
    for (int px : {0, 100, 4096, -16}) EXPECT_EQ(skyPixels(static_cast<SkyResolution>(px)), 0);
}

} // namespace
} // namespace velvane::scenery
