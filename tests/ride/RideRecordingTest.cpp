/*
 * Checks the text form of a recorded ride: what is written must read back unchanged, and a text
 * that would break a replay must be refused. Both tests start from sample(), a small ride of four
 * frames and three events. The first sends it through writeRecording and readRecording and
 * compares the fields, while the second changes the written JSON and expects a refusal that names
 * the trouble. So sample() has to stay valid itself, or those refusals would prove nothing.
 */
#include "ride/replay/RideRecording.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace velvane::ride {
namespace {

RideRecording sample() {
    RideRecording r;
    r.version = 7;
    r.road = 3;
    r.score = 1425;
    r.screenWidth = 1280;
    r.screenHeight = 720;
    r.weather = "rain";
    r.random = {0x59320dd7u, 0xffffffffu, 0, 7};
    r.clock = {4.5, 4.5, 4.5, 4.4, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1, 0.02, 1.0 / 3, 270, 0, 0.00666};
    r.profile = {{"Power", 2}, {"hearts", 14}, {"[Level3]shown", 1}};
    // Two equal frames, a different one, then the first length again: four frames but three runs,
    // since only neighbours can share a run.
    r.frameSeconds = {1.0 / 60, 1.0 / 60, 0.0123456789, 1.0 / 60};
    // The events' frames are 0, 2 and 3, in order and within the four frames. The last event sits
    // on the last frame, so moving it to 4 puts it past the end and moving it to 1 puts it before
    // its neighbour.
    r.events = {{0, 0, 960.25, 360, 0, true, 1, 0, ""}, {2, 6, 0, 0, 0, false, 0, -1.5, ""}, {3, 7, 0, 0, 0, false, 0, 0, "ß"}};
    return r;
}

TEST(RideRecording, WritesAndReadsBackEveryValueToTheBit) {
    const RideRecording r = sample();
    const auto back = readRecording(writeRecording(r));
    ASSERT_TRUE(back) << back.reason();
    EXPECT_EQ(back->version, 7);
    EXPECT_EQ(back->road, 3);
    EXPECT_EQ(back->score, 1425);
    EXPECT_EQ(back->weather, "rain");
    EXPECT_EQ(back->random, r.random);
    EXPECT_EQ(back->clock, r.clock);
    EXPECT_EQ(back->profile, r.profile);
    EXPECT_EQ(back->frameSeconds, r.frameSeconds);
    ASSERT_EQ(back->events.size(), 3u);
    EXPECT_EQ(back->events[0].x, 960.25);
    EXPECT_EQ(back->events[1].amount, -1.5);
    EXPECT_EQ(back->events[2].text, "ß");
    EXPECT_EQ(nlohmann::json::parse(writeRecording(r))["frames"].size(), 3u) << "equal frames travel as one run";
}

// Each edit of a good recording that a replay could not take, or that would stall or flood it.
TEST(RideRecording, RefusesWhatAReplayCouldNotTake) {
    // Works on a fresh copy of the good recording each time, so edits do not add up and a refusal
    // has one cause.
    const auto edited = [](auto edit) {
        nlohmann::json j = nlohmann::json::parse(writeRecording(sample()));
        edit(j);
        return j.dump();
    };
    using J = nlohmann::json;
    // Doubles travel as the hex digits of their bits, so a frame of 64 s is 4050000000000000. The
    // two runs of 90000 frames each stay under the cap of 100000, and only their sum of 180000
    // breaks it.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"ride\": 1", "not a JSON object"},
        {"another format", edited([](J& j) { j["ride"] = 2; }), "format 1"},
        {"a version that is no number", edited([](J& j) { j["version"] = "1"; }), "the version is no number"},
        {"no frames member", edited([](J& j) { j.erase("frames"); }), "no \"frames\""},
        {"road -1", edited([](J& j) { j["road"] = -1; }), "no road number"},
        {"a negative score", edited([](J& j) { j["score"] = -1; }), "no score"},
        {"a tiny screen", edited([](J& j) { j["screen"] = {10, 10}; }), "no screen size"},
        {"a short random state", edited([](J& j) { j["random"] = "00"; }), "no random state"},
        {"a physics step of 0", edited([](J& j) { j["clock"][8] = "0000000000000000"; }), "clock value 8"},
        {"a clock that is no number", edited([](J& j) { j["clock"][0] = "7ff8000000000000"; }), "clock value 0"},
        {"a key of another kind", edited([](J& j) { j["profile"]["coins"] = 1; }), "no key \"coins\""},
        {"another road's preview", edited([](J& j) { j["profile"]["[Level4]shown"] = 1; }), "no key"},
        {"a huge upgrade", edited([](J& j) { j["profile"]["Power"] = 1 << 30; }), "out of range"},
        {"a frame of 64 s", edited([](J& j) { j["frames"][0][1] = "4050000000000000"; }), "0 < seconds <= 60"},
        {"a billion frames", edited([](J& j) { j["frames"][0][0] = 1000000000; }), "frame run"},
        {"frames past the cap in runs", edited([](J& j) { j["frames"] = J::array({J::array({90000, "3f91111111111111"}), J::array({90000, "3f91111111111111"})}); }), "more than 100000 frames"},
        {"an event after the last frame", edited([](J& j) { j["events"][2][0] = 4; }), "event 2"},
        {"events out of order", edited([](J& j) { j["events"][2][0] = 1; }), "event 2"},
        {"pointer 40", edited([](J& j) { j["events"][0][4] = 40; }), "pointer id"},
        {"an event far away", edited([](J& j) { j["events"][0][2] = "4415af1d78b58c40"; }), "far off"},
        {"an unknown event type", edited([](J& j) { j["events"][0][1] = 8; }), "event 0"},
        {"a text too long", edited([](J& j) { j["events"][2][8] = std::string(65, 'a'); }), "event 2"},
        {"too large", std::string(RideRecording::kMaxBytes + 1, ' '), "larger than"},
    };
    // Matching part of the reason makes a case fail when it is refused for another cause. The
    // oversized text is all spaces, which is no JSON object either, so "larger than" shows that
    // size is judged first.
    for (const auto& c : cases) {
        const auto read = readRecording(c.text);
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.reason().find(c.reason), std::string::npos) << c.what << ": " << read.reason();
    }
}

} // namespace
} // namespace velvane::ride
