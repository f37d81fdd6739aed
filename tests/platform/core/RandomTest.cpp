#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/Random.h"

using namespace vv;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        const float f = a.range(-1.0f, 1.0f);
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

// A ride's traps and effects draw from it, so a recorded ride replays only while the sequence
// stays the same on every machine and every build.
TEST(Random, TheSequenceOfASeedIsPinnedAndReseedingStartsItAgain) {
    const uint32_t seedOne[] = {1695105466u, 1423115009u, 634581793u, 1068227753u};
    Random r(1);
    for (int round = 0; round < 2; ++round) {
        for (uint32_t expected : seedOne) EXPECT_EQ(r.nextU32(), expected);
        r.reseed(1);
    }
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its min";
    EXPECT_EQ(r.range(5, 2), 5);
}
