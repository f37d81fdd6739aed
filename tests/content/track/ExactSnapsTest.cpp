// Snapping is exact: the same module names give the same chain to the bit, in another process
// with another seed, and a saved road snapped again from its module names gives the saved
// record to the bit. Loading a built level stands on it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "builder/levelfile/LevelFile.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace velvane::content::track {
namespace {

// FNV-1a over the floats' bits.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void add(float f) {
        // Hashing the bits and not the value makes the smallest difference count: even 0.0 and
        // -0.0, which compare equal, hash differently.
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        // Bytes are taken by shifting, lowest first, so the order in memory plays no part.
        for (int i = 0; i < 4; ++i) value = (value ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    void add(vv::Vector3 v) { add(v.x), add(v.y), add(v.z); }
};

// Lays the chain in an engine of its own, with the shared random source reseeded before the
// templates are registered. A random number used in making a template or in snapping would
// therefore show up as a different hash between seeds.
std::uint64_t chainHash(const std::vector<std::string>& names, std::uint64_t seed) {
    vv::Engine engine;
    vv::Random::shared().reseed(seed);
    registerModuleTemplates(engine);
    Hash h;
    for (const ChainPose& p : layChain(engine, names)) {
        h.add(p.position);
        h.add({p.rotation.x, p.rotation.y, p.rotation.z}), h.add(p.rotation.w);
    }
    return h.value;
}

// A longer chain gives rounding differences more joints to build up over. The strict comparison
// keeps the first of two equally long roads.
std::vector<std::string> longestRoad() {
    std::vector<std::string> names;
    for (int n = 1; n <= kRoadCount; ++n)
        if (roadRecipe(n).size() > names.size()) names = roadRecipe(n);
    return names;
}

TEST(ExactSnaps, AChainIsTheSameToTheBitInAnotherProcessWithAnotherSeed) {
    const std::vector<std::string> names = longestRoad();
    ASSERT_GT(names.size(), 50u);
    const std::uint64_t here = chainHash(names, 1);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child inherits names and the pipe, then builds its own engine and templates and lays the
    // chain with another seed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::uint64_t there = chainHash(names, 987654321);
        const bool sent = write(pipeEnds[1], &there, sizeof there) == sizeof there;
        // _exit leaves at once, so the child neither runs the rest of the tests nor flushes output
        // buffers copied from the parent.
        _exit(sent ? 0 : 1);
    }
    std::uint64_t there = 0;
    // The read waits for the child's eight bytes, so the parent has the hash before it collects
    // the exit status.
    EXPECT_EQ(read(pipeEnds[0], &there, sizeof there), static_cast<ssize_t>(sizeof there));
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(here, there);
    // A third seed in the parent tells a dependence on the seed from one on the process.
    EXPECT_EQ(here, chainHash(names, 42)) << "and again in this process";
}

TEST(ExactSnaps, ASavedRoadSnappedAgainFromItsNamesGivesItsRecordToTheBit) {
    vv::Engine engine;
    registerModuleTemplates(engine);
    for (int n = 1; n <= kRoadCount; ++n) {
        SCOPED_TRACE("road " + std::to_string(n));
        const auto saved = builder::levelfile::readFile(levelFile(n));
        ASSERT_TRUE(saved) << saved.reason();
        std::vector<std::string> names;
        for (const auto& m : saved->modules) names.push_back(m.name);
        const common::CustomLevel again = assembleChain(engine, names);
        ASSERT_EQ(again.modules.size(), saved->modules.size());
        // One hash runs over the saved poses and one over the new ones, in the same order, so a
        // single differing bit in a position or rotation parts them.
        Hash a, b;
        for (size_t i = 0; i < saved->modules.size(); ++i) {
            a.add(saved->modules[i].pos), a.add(saved->modules[i].rot);
            b.add(again.modules[i].pos), b.add(again.modules[i].rot);
        }
        EXPECT_EQ(a.value, b.value);
    }
}

} // namespace
} // namespace velvane::content::track
