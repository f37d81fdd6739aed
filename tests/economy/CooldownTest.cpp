/*
 * Checks the countdown shown while something has to be waited for. cooldownAt takes the end, the
 * current time, the part of the second already gone and the longest wait in minutes, and returns
 * the seconds left, the text and, if the end lies too far ahead, an earlier one.
 */
#include "economy/Cooldown.h"

#include <gtest/gtest.h>

namespace velvane::economy {
namespace {

const vv::DateTime kNow{2027, 2, 1, 9, 0, 0};

struct Case {
    const char* what;
    vv::DateTime now;
    vv::DateTime end;
    double fraction;
    const char* text;
    bool waiting;
};

TEST(Cooldown, CountsDownInMinutesAndSecondsOfTheSecondItIsIn) {
    const Case cases[] = {
        {"ten minutes at a whole second", kNow, kNow.addSeconds(600), 0.0, "[10:0]", true},
        {"ten minutes a moment later", kNow, kNow.addSeconds(600), 0.02, "[9:59]", true},
        {"four minutes five seconds", kNow, kNow.addSeconds(245), 0.5, "[4:4]", true},
        {"the last second", kNow, kNow.addSeconds(1), 0.5, "[0:0]", true},
        {"over at the end", kNow, kNow, 0.0, "[0:0]", false},
        {"over long ago", kNow, {1, 1, 1, 0, 0, 0}, 0.3, "[0:0]", false},
        {"across New Year", {2026, 12, 31, 23, 58, 0}, {2027, 1, 1, 0, 5, 0}, 0.5, "[6:59]", true},
    };
    for (const Case& c : cases) {
        const CooldownView view = cooldownAt(c.end, c.now, c.fraction, 10);
        EXPECT_EQ(view.text, c.text) << c.what;
        EXPECT_EQ(view.secondsLeft > 0, c.waiting) << c.what;
        EXPECT_FALSE(view.cutTo) << c.what;
    }
}

TEST(Cooldown, HidesWholeHours) { EXPECT_EQ(countdownText(3600 + 4 * 60 + 5.5), "[4:5]"); }

TEST(Cooldown, AClockSetBackCutsTheWaitToTheLongest) {
    // The end is 2 h 10 min ahead but the longest wait is 10 min, so it is cut to 600 s from now.
    // Less the quarter second gone, 599.75 s remain.
    const CooldownView view = cooldownAt(kNow.addSeconds(2 * 3600 + 600), kNow, 0.25, 10);
    ASSERT_TRUE(view.cutTo);
    EXPECT_EQ(*view.cutTo, kNow.addSeconds(600));
    EXPECT_DOUBLE_EQ(view.secondsLeft, 599.75);
    EXPECT_EQ(view.text, "[9:59]");
}

} // namespace
} // namespace velvane::economy
