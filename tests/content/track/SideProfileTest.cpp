/*
 * Checks the side view of a road: a row of heights with holes at the jumps, and marks for coins,
 * cells and jumps. profileOf turns a level's module origins into both, dividing the length among
 * the asked number of columns, and jumpHole says where a jump module has no road. Distances run
 * towards −x, so the module at x = −40 is 40 m along.
 */
#include "content/track/SideProfile.h"

#include <gtest/gtest.h>

#include "content/track/JumpShape.h"

namespace velvane::content::track {
namespace {

using Level = common::CustomLevel;
using Mark = SideProfile::Mark;

// Only the name and the place in the x–y plane vary; rotation is zero and scale one.
Level::Module at(const char* name, float x, float y) { return {name, {x, y, 0}, {}, {1, 1, 1}}; }

// 0–40 m flat at 2 m, a gap 40–80 m (its hole 6.5–10.5 m in), a climb to 6 m at 100 m, finish.
Level road() {
    Level level;
    level.modules = {at("straight", 0, 2),  at("Coin", -20, 2), at("straight", -20, 2), at("gap", -40, 2),
                     at("straight", -80, 2), at("Power", -80, 2), at("rampUp", -90, 2), at("finish", -100, 6)};
    return level;
}

TEST(SideProfile, HeightsFollowTheOriginsAboveTheLowestWithAHoleWhereTheJumpBreaksOff) {
    const SideProfile p = profileOf(road(), 100); // one column a metre
    // A column is read at its middle: number 48 stands for 48.5 m, which is 8.5 m into the gap
    // that starts at 40 m.
    ASSERT_EQ(p.heights.size(), 100u);
    EXPECT_FLOAT_EQ(*p.heights[10], 0);
    EXPECT_FALSE(p.heights[48].has_value()); // 8.5 m into the gap
    EXPECT_TRUE(p.heights[44].has_value());  // the kicker before the hole
    EXPECT_TRUE(p.heights[60].has_value());  // the landing
    // The last column is read at 99.5 m, 9.5 m into a 10 m climb of 4 m, so it stands 3.8 m above
    // the lowest origin.
    EXPECT_NEAR(*p.heights[99], 4 * 9.5f / 10, 1e-4);
}

TEST(SideProfile, TheHoleIsWhereTheKitsJumpsBreakOffAndStartAgain) {
    struct Case {
        const char* module;
        float from, to; // 3 m and the kicker's arc of 20 m radius, then the gap
    };
    for (const Case c : {Case{"gap", 6.47f, 10.47f}, Case{"chasm", 7.84f, 14.84f}}) {
        const auto hole = jumpHole(c.module);
        ASSERT_TRUE(hole) << c.module;
        EXPECT_NEAR(hole->from, c.from, 0.01f) << c.module;
        EXPECT_NEAR(hole->to, c.to, 0.01f) << c.module;
    }
    EXPECT_FALSE(jumpHole("rock"));
    EXPECT_FALSE(jumpHole("straight"));
}

TEST(SideProfile, MarksWhatAPlayerMeetsAlongTheRoad) {
    const SideProfile p = profileOf(road(), 10);
    // Marks come in road order. Their place is a share of the whole length, not of the columns:
    // the Coin at 20 m of 100 is at 0.2.
    ASSERT_EQ(p.marks.size(), 3u);
    EXPECT_EQ(p.marks[0].mark, Mark::Coin);
    EXPECT_FLOAT_EQ(p.marks[0].along, 0.2f);
    EXPECT_EQ(p.marks[1].mark, Mark::Jump);
    EXPECT_EQ(p.marks[2].mark, Mark::Cell);
    EXPECT_FLOAT_EQ(p.marks[2].along, 0.8f);
}

TEST(SideProfile, NoRoadPieceOrNoColumnDrawsNothing) {
    Level pickupsOnly;
    // A pickup has no length, so a level of pickups alone has no road to draw.
    pickupsOnly.modules = {at("Coin", 0, 0)};
    EXPECT_TRUE(profileOf(pickupsOnly, 10).heights.empty());
    EXPECT_TRUE(profileOf(Level{}, 10).marks.empty());
    EXPECT_TRUE(profileOf(road(), 0).heights.empty());
}

TEST(SideProfile, EveryBuiltInRoadHasAnIdeaIdAndNoOtherNumberDoes) {
    EXPECT_EQ(roadIdeaId(1), "road.idea.1");
    EXPECT_EQ(roadIdeaId(30), "road.idea.30");
    EXPECT_EQ(roadIdeaId(0), "");
    EXPECT_EQ(roadIdeaId(31), "");
}

} // namespace
} // namespace velvane::content::track
