// Rival of the day on the profile card, against the real rating server on a free port: the
// player above, the gap and the level that could close it; first place; and the level rule.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RivalOfTheDay.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/net/NetSystem.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/server/rating/RatingServerProcess.h"
#include "tests/support/TempStores.h"

namespace velvane::accounts::test {
namespace {

// Each test builds its own server, stores and engine; the client finds the server through the
// settings parsed in the constructor.
class RivalTest : public ::testing::Test {
protected:
    // Settings and network mode are in place before the RankSystem is created. The mode outlives
    // the fixture, so the destructor puts it back to Auto.
    RivalTest() {
        EXPECT_GT(server.port(), 0) << server.firstLine();
        vv::Settings::clear();
        vv::Settings::parse(server.clientConfig(), "client.conf");
        net.setLockstep(true);
        vv::network::setMode(vv::NetworkMode::On);
        rank = &engine.createObject("RankSystem").addComponent<RankSystem>();
    }
    ~RivalTest() override {
        vv::network::setMode(vv::NetworkMode::Auto);
        engine.shutdown();
        vv::Settings::clear();
    }
    // Registers `login` (the session then is its) with `rating`.
    void account(const std::string& login, float rating) {
        // Counts replies, so that one request is finished before the next starts: SendRating has
        // to go out under the session that Register opened.
        int answered = 0;
        const auto count = [&answered](const RankSystem::Json& reply, bool ok) {
            EXPECT_TRUE(ok) << reply.dump();
            ++answered;
        };
        rank->Register(login, "pw", count);
        while (answered < 1) engine.runFrame(1.0 / 60);
        rank->SendRating(rating, count);
        while (answered < 2) engine.runFrame(1.0 / 60);
    }
    // Builds a fresh profile card on each call, so a later call shows the prefs and the board as
    // they are then. It runs up to 120 frames, two seconds at 1/60, until text appears; an
    // inactive text object gives "(hidden)".
    std::string card() {
        auto& object = engine.createObject("Profile");
        auto& rival = object.addComponent<RivalOfTheDay>();
        rival.tRival = &engine.createObject("Rival", &object).addComponent<vv::Text>();
        for (int i = 0; i < 120 && rival.tRival->text.empty(); ++i) engine.runFrame(1.0 / 60);
        return rival.tRival->gameObject().activeSelf() ? rival.tRival->text : "(hidden)";
    }

    // Members are destroyed in reverse order, so the network and the engine go before the server
    // they talk to.
    rating::test::RatingServerProcess server;
    vv::test::TempStores stores;
    vv::Engine engine;
    vv::NetSystem net{engine};
    RankSystem* rank = nullptr;
};

TEST_F(RivalTest, TheCardNamesThePlayerAboveTheGapAndALevelThatClosesIt) {
    account("p1", 300);
    account("p2", 200);
    account("p3", 100);
    account("me", 150);
    vv::Prefs::setString("login", "me");
    vv::Prefs::setInt("cur_level", 2);
    vv::Prefs::setInt("level_0_score", 120);
    vv::Prefs::setInt("level_1_score", 40);
    // me has 150 and p2 has 200, so the gap is 50, and p2 is second after p1.
    EXPECT_EQ(card(), "Rival: p2 (#2), 50 points ahead\nLevel 2 can close the gap")
        << "the best ride (120) on level 2 (40) gains 80";

    // Level 2 now gains only 120 - 90 = 30, short of 50; level 3 at 0 gains 120.
    vv::Prefs::setInt("level_1_score", 90);
    vv::Prefs::setInt("level_2_score", 0);
    EXPECT_EQ(card(), "Rival: p2 (#2), 50 points ahead\nLevel 3 can close the gap") << "the next level's first win: 120";

    // cur_level counts from zero: 2 opened levels 1 to 3, while 1 opens just levels 1 and 2, and
    // neither of those gains more than 50.
    vv::Prefs::setInt("cur_level", 1);
    EXPECT_EQ(card(), "Rival: p2 (#2), 50 points ahead") << "level 3 is not open yet";

    // 400 passes p1's 300, which leaves nobody above.
    int answered = 0;
    rank->SendRating(400, [&answered](const RankSystem::Json&, bool ok) { answered += ok; });
    while (answered < 1) engine.runFrame(1.0 / 60);
    EXPECT_EQ(card(), "You lead the board");
}

// A level gains the best score minus its own, and the gain must be strictly greater than the gap.
// With scores 120, 40, 0 and gap 80, index 1 gains exactly 80 and fails, index 2 gains 120 and is
// chosen if three levels are open; with two open the answer is -1.
TEST(RivalRule, TheFirstOpenLevelThatGainsMoreThanTheGap) {
    const struct {
        double gap;
        std::vector<int> scores;
        int open, level;
    } cases[] = {
        {50, {120, 40, 0}, 3, 1},  {80, {120, 40, 0}, 3, 2}, {80, {120, 40, 0}, 2, -1},
        {0, {120, 120}, 2, -1},    {10, {}, 5, -1},          {10, {30, 0}, 9, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(closingLevel(c.gap, c.scores, c.open), c.level) << "gap " << c.gap << ", open " << c.open;
}

TEST(RivalRule, ABrokenBoardOrNoOwnEntryGivesNoRival) {
    const auto board = [](const char* text) { return rivalAbove(Json::parse(text), "me"); };
    EXPECT_FALSE(board(R"([{"login": "p1", "position": 1, "rating": 9}])"));
    EXPECT_FALSE(board(R"([{"login": "p1", "position": 1}, {"login": "me", "position": 2, "rating": 1}])"));
    EXPECT_FALSE(board(R"({"login": "me"})"));
    // p10 is the nearest entry above place 40, and 4 - 1.4 = 2.6.
    const auto below = board(R"([{"login": "p1", "position": 1, "rating": 9}, {"login": "p10", "position": 10, "rating": 4},
                                 {"login": "me", "position": 40, "rating": 1.4}])");
    ASSERT_TRUE(below);
    EXPECT_EQ(below->login, "p10") << "below place 11 the nearest the board names";
    EXPECT_DOUBLE_EQ(below->gap, 2.6);
}

} // namespace
} // namespace velvane::accounts::test
