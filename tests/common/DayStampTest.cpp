/*
 * Pins the four-digit day-then-month stamps, using dates passed in directly and a clock driven by
 * hand.
 */
#include "common/DayStamp.h"

#include <gtest/gtest.h>

namespace velvane::common {
namespace {

using namespace vv;

TEST(DayStamp, DayThenMonthWithoutYear) {
    EXPECT_EQ(dayStamp({2024, 3, 7, 23, 59, 59}), "0703");
    EXPECT_EQ(dayStamp({2024, 12, 25}), "2512");
    EXPECT_EQ(dayStamp({2024, 3, 7}), dayStamp({2025, 3, 7}));
    EXPECT_NE(dayStamp({2024, 3, 7}), dayStamp({2024, 7, 3}));
}

TEST(DayStamp, TodayFollowsTheClock) {
    double elapsed = 0;
    // Ten seconds after 23:59:50 it is 1 February, so 3101 turns into 0102. The source refers to a
    // local variable, so the clock must be reset before the test returns.
    clock::setSource({2024, 1, 31, 23, 59, 50}, [&elapsed] { return elapsed; });
    EXPECT_EQ(todayStamp(), "3101");
    elapsed = 10;
    EXPECT_EQ(todayStamp(), "0102");
    clock::reset();
}

// The month does not roll over with the day: 31 January gives 0101, not 0102.
TEST(DayStamp, PushDateIsTomorrowsDayWithTodaysMonth) {
    struct Case {
        DateTime today;
        const char* stamp;
    };
    const Case cases[] = {
        {{2024, 1, 31}, "0101"},
        {{2023, 2, 28}, "0102"}, // not a leap year
        {{2024, 2, 28}, "2902"},
        {{2024, 2, 29}, "0102"},
        {{2023, 12, 31}, "0112"},
        {{2024, 6, 15}, "1606"},
    };
    for (const Case& c : cases) EXPECT_EQ(pushDateStamp(c.today), c.stamp) << formatShortDate(c.today);
}

} // namespace
} // namespace velvane::common
