// The moon's phase on known dates and the picture of its disc.
#include <gtest/gtest.h>

#include "scenery/MoonPhase.h"

namespace velvane::scenery {
namespace {

vv::DateTime localOf(std::int64_t unixUtc) { return vv::DateTime::fromUnixLocal(unixUtc); }

// The share of the disc's pixels that are lit.
double litShare(double phase) {
    int lit = 0, disc = 0;
    for (const vv::Color32 p : moonPixels(phase, 64)) {
        disc += p.a > 0;
        lit += p.a == 255;
    }
    return static_cast<double>(lit) / disc;
}

TEST(MoonPhase, KnownFullAndNewMoonsComeOutFullAndNew) {
    // Full moon 2024-04-23 23:49 UTC; new moon 2024-04-08 18:21 UTC; full moon 2026-01-03 10:03 UTC.
    EXPECT_NEAR(moonPhase(localOf(1713916140)), 0.5, 0.03);
    const double fresh = moonPhase(localOf(1712600460));
    EXPECT_LT(std::min(fresh, 1 - fresh), 0.03);
    EXPECT_NEAR(moonPhase(localOf(1767434580)), 0.5, 0.03);
    // A week after a new moon: near the first quarter.
    EXPECT_NEAR(moonPhase(localOf(1712600460 + 7 * 86400 + 9 * 3600)), 0.25, 0.03);
}

TEST(MoonPhase, TheDiscIsLitByItsPhaseFromTheRightThenTheLeft) {
    EXPECT_NEAR(litShare(0), 0, 0.01);
    EXPECT_NEAR(litShare(0.5), 1, 0.01);
    EXPECT_NEAR(litShare(0.25), 0.5, 0.03);
    EXPECT_NEAR(litShare(0.75), 0.5, 0.03);
    const auto waxing = moonPixels(0.25, 64), waning = moonPixels(0.75, 64);
    const size_t middleRow = 32 * 64;
    EXPECT_EQ(waxing[middleRow + 60].a, 255) << "first quarter: the right half";
    EXPECT_NE(waxing[middleRow + 3].a, 255);
    EXPECT_EQ(waning[middleRow + 3].a, 255) << "last quarter: the left half";
    EXPECT_EQ(waxing[0].a, 0) << "clear outside the disc";
}

} // namespace
} // namespace velvane::scenery
