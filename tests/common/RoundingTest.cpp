/*
 * Pins both rounding helpers to halves-to-even, along with what nearest does for values no int can
 * hold.
 */
#include "common/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

namespace velvane::common {
namespace {

using namespace vv;

TEST(Rounding, NearestSendsHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    // 0.49999999999999994 is the largest double below one half, and adding 0.5 before cutting
    // would wrongly give 1. 1e10 is held at the largest int and NaN gives 0.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},     {-0.5, 0},  {-1.5, -2},
                          {-2.5, -2}, {2.4, 2},   {2.6, 3},   {-2.6, -3},   {0.49999999999999994, 0},
                          {1e10, std::numeric_limits<int>::max()}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(nearest(c.value), c.expected) << c.value;

    // Independent of the rounding mode someone else left set.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(nearest(2.5), 2);
    EXPECT_EQ(nearest(2.2), 2);
    std::fesetround(FE_TONEAREST);
}

TEST(Rounding, RoundToDecimalsSendsExactHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to 12 and 38.
    EXPECT_EQ(roundTo(0.125, 2), 0.12);
    EXPECT_EQ(roundTo(0.375, 2), 0.38);
    EXPECT_EQ(roundTo(2.5, 0), 2.0);
    EXPECT_EQ(roundTo(1.23456, 3), 1.235);
    EXPECT_EQ(roundTo(-1.25, 1), -1.2);
}

} // namespace
} // namespace velvane::common
