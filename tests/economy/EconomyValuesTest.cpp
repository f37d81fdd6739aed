// The economy's scene values fit together, and a list that does not is named.
#include <gtest/gtest.h>

#include "content/EconomyValues.h"
#include "economy/SpinWheel.h"

namespace velvane::content {
namespace {

// Takes the default-built economy values as the shipped ones and checks that their arrays agree in
// length, that the wheel's ranges cover a full turn, and that the spin odds follow from those
// ranges. A list changed on purpose shows what the mismatch report says.
TEST(EconomyValues, TheShippedArraysAgreeAndEveryWholeDegreeLiesInOneSegment) {
    const EconomyValues v;
    EXPECT_TRUE(mismatches(v, 6, 6).empty());
    for (int degree = 0; degree < 360; ++degree) {
        int holding = 0;
        // Both bounds are exclusive, so a range edge lying exactly on a whole degree would leave
        // that degree uncounted.
        for (const vv::Vector2& r : v.ranges)
            if (r.x < static_cast<float>(degree) && static_cast<float>(degree) < r.y) ++holding;
        EXPECT_EQ(holding, 1) << degree;
    }
    EXPECT_LT(v.ranges[0].x, 0.0f);
    EXPECT_GT(v.ranges[0].y, 0.0f) << "segment 0 holds 0 degrees";
}

TEST(EconomyValues, MismatchedArraysAreNamed) {
    EconomyValues v;
    v.tshirt_prices.pop_back();
    v.rewards.push_back(7);
    v.Power_prices.push_back(9000);
    // The report follows its own checking order, not the order of the edits above.
    const auto found = mismatches(v, 6, 6);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "Power_prices has 8 entries, the rocket's colours need 7");
    EXPECT_EQ(found[1], "tshirt_prices has 5 entries, the skin materials need 6");
    EXPECT_EQ(found[2], "rewards has 9 entries, the wheel's ranges need 8");
}

TEST(EconomyValues, ASpinAfterOpeningNeverEndsInTheFifthOrSixthSegment) {
    const EconomyValues v;
    const auto odds = economy::SpinWheel::segmentOdds(v.ranges, economy::SpinWheel::kStartDegrees, 270);
    ASSERT_EQ(odds.size(), 8u);
    double sum = 0;
    for (size_t i = 0; i < odds.size(); ++i) {
        sum += odds[i];
        // A spread of 270 degrees reaches six segments of 45, each with odds 45 / 270 = 1/6.
        EXPECT_NEAR(odds[i], i == 4 || i == 5 ? 0.0 : 45.0 / 270.0, 1e-9) << i;
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
}

} // namespace
} // namespace velvane::content
