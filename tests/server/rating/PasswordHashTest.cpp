/*
 * Checks how many logins may hash at once for a number of cores, and that the core count follows
 * the affinity mask.
 */
#include "server/rating/PasswordHash.h"

#include <sched.h>

#include <gtest/gtest.h>

namespace {

using namespace velvane::rating;

TEST(PasswordHashTest, LoginsTakeHalfTheUsableCoresAndAtLeastOne) {
    // Halves round down, 15 giving 7, with a floor of 1 even for 0 cores and a ceiling of 64.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {6, 3}, {15, 7}, {1000, 64}};
    for (const auto& [cores, slots] : cases) EXPECT_EQ(password::hashingSlots(cores), slots) << cores << " cores";
}

TEST(PasswordHashTest, UsableCoresFollowTheAffinityMask) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(password::usableCores(), CPU_COUNT(&before));
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(password::usableCores(), 1);
    // The mask would outlast this test, so it is put back; the EXPECT above does not stop the test
    // before this.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

} // namespace
