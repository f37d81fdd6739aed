#include <gtest/gtest.h>

#include <vector>

#include "app/MemoryStep.h"

using velvane::app::residentMemory;

// The figures follow what the process really holds: 64 MB allocated and touched show in the
// resident set, the peak and the heap, and the heap gives them back when they are freed.
TEST(MemoryStep, TheFiguresFollowWhatTheProcessHolds) {
    const auto before = residentMemory();
    ASSERT_TRUE(before) << before.reason();
    EXPECT_GT(before->megabytes, 1);
    EXPECT_GE(before->peakMegabytes, before->megabytes);
    double heapWhileHeld = 0;
    {
        std::vector<char> block(64 << 20, 1);
        const auto during = residentMemory();
        ASSERT_TRUE(during);
        EXPECT_GT(during->megabytes, before->megabytes + 60);
        EXPECT_GT(during->peakMegabytes, before->peakMegabytes + 50);
        EXPECT_GT(during->heapMegabytes, before->heapMegabytes + 63);
        heapWhileHeld = during->heapMegabytes;
        EXPECT_EQ(block[12345], 1);
    }
    const auto after = residentMemory();
    ASSERT_TRUE(after);
    EXPECT_LT(after->heapMegabytes, heapWhileHeld - 63);
}
