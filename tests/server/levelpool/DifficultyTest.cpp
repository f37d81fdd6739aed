// The mark rule and the reading of a ride's log.
#include <gtest/gtest.h>

#include "server/levelpool/Difficulty.h"

namespace velvane::levelpool::test {
namespace {

// Checks the difficulty mark worked out from a level's seed rides, and the reading of the log
// lines that such rides leave behind.
SeedRide won(double seconds, std::optional<double> stamina) { return {1, true, seconds, stamina}; }
SeedRide lost() { return {1, false, 12, std::nullopt}; }

TEST(DifficultyTest, TheMarkCountsLossesLowStaminaAndLongRides) {
    struct Case {
        std::vector<SeedRide> rides;
        int mark;
    };
    // The mark starts at 1 and gains one for each loss, one for low mean stamina and one for long
    // rides: two losses, 0.1 and 120 seconds give 1 + 2 + 1 + 1 = 5. Without a win there is no
    // mark, so 0.
    const std::vector<Case> cases = {
        {{won(40, 0.8), won(40, 0.8), won(40, 0.8)}, 1},
        {{lost(), won(40, 0.8), won(40, 0.8)}, 2},
        {{lost(), lost(), won(40, 0.8)}, 3},
        {{won(40, 0.2), won(40, 0.5), won(40, 0.4)}, 2}, // stamina over the wins: 0.37
        {{lost(), lost(), won(120, 0.1)}, 5},
        {{won(91, std::nullopt)}, 2},                     // no stamina said: not counted
        {{lost(), lost(), lost()}, 0},
        {{}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(difficultyMark(cases[i].rides), cases[i].mark) << "case " << i;
    }
}

TEST(DifficultyTest, ReadsTheLastRideLineAndAStaminaInRange) {
    const RideLog log = readRideLog("ride: lost after 3.0 s, 1 m along the road\nx\nride: won after 41.2 s, score 1, stars 2\n"
                                    "autopilot: stamina left 37 %\n");
    EXPECT_EQ(log.rideLine, "ride: won after 41.2 s, score 1, stars 2");
    EXPECT_DOUBLE_EQ(*log.staminaLeft, 0.37);
    EXPECT_DOUBLE_EQ(rideSeconds(log.rideLine), 41.2);
    // A share outside 0 to 100 is dropped, not clamped.
    for (const char* bad : {"autopilot: stamina left lots %", "autopilot: stamina left 250 %", "autopilot: stamina left -1 %", ""})
        EXPECT_FALSE(readRideLog(bad).staminaLeft) << bad;
    // Seconds that are absent, unreadable or negative come back as 0.
    for (const char* line : {"ride: won", "ride: won after soon", "", "ride: lost after -4 s"}) EXPECT_EQ(rideSeconds(line), 0) << line;
}

} // namespace
} // namespace velvane::levelpool::test
