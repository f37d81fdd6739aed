#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/core/detail/BlockPool.h"

using namespace vv::detail;

// Rides on threads one after another (a benchmark, a test that needs a second engine) each
// fill a pool: the next thread takes over the ended one's, so memory stays at one thread's peak.
TEST(BlockPool, ThreadsOneAfterAnotherReuseTheSameBlocks) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build uses the general allocator";
#endif
    constexpr int kBlocks = 3000; // several slabs
    std::set<void*> seen;
    for (int thread = 0; thread < 20; ++thread) {
        std::vector<void*> blocks;
        std::thread([&blocks] {
            for (int i = 0; i < kBlocks; ++i) blocks.push_back(allocateBlock(64));
            for (void* block : blocks) freeBlock(block, 64);
        }).join();
        seen.insert(blocks.begin(), blocks.end());
        ASSERT_EQ(seen.size(), static_cast<size_t>(kBlocks)) << "thread " << thread;
    }
}

// A block in use when its thread ends (held by a thread's static object, freed in its last
// destructors) is not handed out again while it is held, and freeing it then is harmless.
TEST(BlockPool, ABlockFreedAfterItsThreadEndedIsNotHandedOutTwice) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build uses the general allocator";
#endif
    struct Holder {
        void* block = nullptr;
        ~Holder() { freeBlock(block, 96); }
    };
    void* held = nullptr;
    std::thread([&held] {
        thread_local Holder holder; // destroyed after the pool is handed on
        holder.block = held = allocateBlock(96);
    }).join();
    std::vector<void*> later;
    std::thread([&later] {
        for (int i = 0; i < 2000; ++i) later.push_back(allocateBlock(96));
        for (void* block : later) freeBlock(block, 96);
    }).join();
    for (void* block : later) EXPECT_NE(block, held);
}
