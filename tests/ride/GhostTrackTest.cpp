// The ghost's coding: what it keeps, how little it takes, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ride/ghost/GhostTrack.h"

namespace velvane::ride::ghost {
namespace {

// A cart rolling down the road at 12 m/s and nodding, its rider a little above it.
Track rolling(int steps) {
    Track t;
    for (int i = 0; i < steps; ++i) {
        const float s = static_cast<float>(i) * 0.02f;
        const vv::Quaternion nod = vv::Quaternion::euler(0, -90, 8 * std::sin(s));
        t.frames.push_back({0.02f, {{-12 * s, 0.5f + 0.2f * std::sin(s), 0}, nod},
                            {{-12 * s, 1.5f + 0.2f * std::sin(s), 0.01f}, nod}});
    }
    return t;
}

TEST(GhostTrack, ReadsBackEveryStepToTheMillimetreAndTheRotationsToTheirUnit) {
    const Track ride = rolling(3000);
    const auto read = decode(encode(ride));
    ASSERT_TRUE(read) << read.reason();
    ASSERT_EQ(read->frames.size(), ride.frames.size());
    for (size_t i = 0; i < ride.frames.size(); ++i) {
        const Frame &a = ride.frames[i], &b = read->frames[i];
        EXPECT_LE(vv::distance(a.cart.position, b.cart.position), 0.001f) << i;
        EXPECT_LE(vv::distance(a.rider.position, b.rider.position), 0.001f) << i;
        EXPECT_GT(std::fabs(vv::Quaternion::dot(a.cart.rotation, b.cart.rotation)), 1 - 1e-6f) << i;
        EXPECT_FLOAT_EQ(a.stepSeconds, b.stepSeconds);
    }
    EXPECT_NEAR(read->seconds(), 60.0, 1e-4);
    // Decoding what was decoded changes nothing: the coding's own values are exact.
    const auto again = decode(encode(*read));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames.back().cart.position, read->frames.back().cart.position);
}

TEST(GhostTrack, AMinuteOfRidingTakesAFewBytesAStep) {
    const std::string bytes = encode(rolling(3000));
    // Fifteen values a step; unchanged ones fold into runs, steady changes take a byte or two.
    EXPECT_LT(bytes.size(), 3000u * 24) << bytes.size();
    EXPECT_LT(encode(Track{std::vector<Frame>(3000, rolling(1).frames[0])}).size(), 64u) << "a cart standing still";
}

TEST(GhostTrack, DamagedBytesAreRefusedWithAReason) {
    const std::string good = encode(rolling(50));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string otherVersion = good;
    otherVersion[4] = 9;
    const Case cases[] = {{"empty", ""},
                          {"another file", "VVLF\x01 whatever it is"},
                          {"cut short", good.substr(0, good.size() - 7)},
                          {"a bit flipped", flipped},
                          {"another version", otherVersion},
                          {"bytes after the end", good + "x"}};
    for (const Case& c : cases) {
        const auto read = decode(c.bytes);
        EXPECT_FALSE(read) << c.name;
        if (!read) {
            EXPECT_FALSE(read.reason().empty()) << c.name;
        }
    }
}

} // namespace
} // namespace velvane::ride::ghost
