/*
 * Checks that a job given to HashingThreads runs on another thread at lowered priority, that its
 * caller waits for it, and that no more jobs overlap than there are threads.
 */
#include "server/rating/HashingThreads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using velvane::rating::HashingThreads;

// On Linux niceness belongs to the thread, so the thread id is asked about, not the process id.
int ownNiceness() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); }

TEST(HashingThreadsTest, JobsRunOnTheirOwnThreadsBelowTheCallersPriority) {
    HashingThreads threads(2, 10);
    const int callerNiceness = ownNiceness();
    int seenNiceness = 0;
    std::thread::id seenThread;
    threads.run([&] {
        seenNiceness = ownNiceness();
        seenThread = std::this_thread::get_id();
    });
    // A caller already at 15 would see 15, not 10: the job never gets a better priority than its
    // caller.
    EXPECT_EQ(seenNiceness, std::max(callerNiceness, 10));
    EXPECT_NE(seenThread, std::this_thread::get_id());
    EXPECT_EQ(ownNiceness(), callerNiceness);
}

TEST(HashingThreadsTest, EveryCallerReturnsAfterItsJobAndNoMoreRunAtOnceThanThreads) {
    HashingThreads threads(3, 0);
    std::atomic<int> running{0}, most{0}, finished{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 12; ++c)
        callers.emplace_back([&] {
            bool ran = false;
            threads.run([&] {
                const int now = ++running;
                // A failed exchange reloads seen, so the loop ends once now is stored or another
                // thread has recorded as much.
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                --running;
                ran = true;
            });
            // Read straight after run returns, so a caller released before its job ended would not
            // be counted.
            if (ran) ++finished;
        });
    for (auto& caller : callers) caller.join();
    EXPECT_EQ(finished, 12);
    EXPECT_LE(most, 3);
    EXPECT_GE(most, 2);
}

} // namespace
