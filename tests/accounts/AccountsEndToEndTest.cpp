// The game against the real rating server on a free port, played by scripts as a player
// would: sign-up, a ride pushed up, a second device restoring it, offline and back, and a
// player without an account, whose game sends the server nothing; the leaderboard and the
// profile card of a player at place 12 and of the best one; the developer's rating console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/net/NetSystem.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/server/rating/RatingServerProcess.h"
#include "tests/support/Command.h"
#include "tests/support/TempStores.h"

namespace velvane::accounts::test {
namespace {

using rating::test::RatingServerProcess;

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class AccountsEndToEnd : public ::testing::Test {
protected:
    AccountsEndToEnd() {
        EXPECT_GT(server.port(), 0) << server.firstLine();
        m_config = server.clientConfig();
        std::ofstream(configPath()) << m_config;
    }
    // Accounts p1..pn with the ratings 99, 98, ... of their road 1, made by the game's client.
    void seed(int n) {
        vv::Settings::clear();
        vv::Settings::parse(m_config, "client.conf");
        vv::test::TempStores stores;
        vv::Engine engine;
        vv::NetSystem net(engine);
        net.setLockstep(true);
        auto& rank = engine.createObject("RankSystem").addComponent<RankSystem>();
        for (int i = 1; i <= n; ++i) {
            int answered = 0;
            const auto count = [&answered](const RankSystem::Json& reply, bool ok) {
                EXPECT_TRUE(ok) << reply.dump();
                ++answered;
            };
            rank.Register("p" + std::to_string(i), "pw", count);
            while (answered < 1) engine.runFrame(1.0 / 60);
            // A rating and the progress it comes from, as a device of theirs would have sent.
            RankSystem::Json record = RankSystem::Json::object();
            record["cur_level"] = 1;
            record["hearts"] = 5;
            record["level_0_score"] = 100 - i;
            record["level_0_stars"] = 1;
            rank.SendData(&record, count);
            rank.SendRating(100.0f - static_cast<float>(i), count);
            while (answered < 3) engine.runFrame(1.0 / 60);
        }
        engine.shutdown();
        vv::Settings::clear();
    }
    std::string configPath() const { return (folder / "velvane.conf").string(); }

    // Plays tests/accounts/scripts/<name>.json in the data folder <device>; the run's log.
    std::string play(const std::string& device, const std::string& name) {
        const std::string log = (folder / (device + "-" + name + ".log")).string();
        const auto run = vv::test::runCommand(std::string(VELVANE_BINARY) + " --headless --seed 1 --network on --data-dir " +
                                              (folder / device).string() + " --config " + configPath() + " --log " + log +
                                              " --script " + VELVANE_SCRIPTS + "/" + name + ".json 2>&1");
        EXPECT_EQ(run.code, 0) << name << " on " << device << ":\n" << run.output;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RatingServerProcess server;
    vv::test::TestFolder folder;
    std::string m_config;
};

TEST_F(AccountsEndToEnd, SignUpRideRestoreOnASecondDeviceAndComeBackOnline) {
    const std::string first = play("phone", "sign-up-and-ride");
    EXPECT_EQ(count(first, "init prefs called"), 1u);
    EXPECT_GE(count(first, "Prefs sended to server"), 2u) << "after sign-up and after the ride";
    EXPECT_EQ(count(first, "Prefs NOT sended"), 0u);
    EXPECT_EQ(count(first, "s3cret"), 0u) << "the password never reaches the log";

    play("tablet", "second-device");
    const std::string back = play("phone", "offline-then-online");
    EXPECT_EQ(count(back, "try login to : ann"), 1u) << "the automatic login waited for the network";

    const auto served = server.stop();
    EXPECT_EQ(served.code, 0);
    EXPECT_EQ(count(served.output, "s3cret"), 0u);
    EXPECT_GE(count(served.output, "POST /getData 200"), 3u);
}

TEST_F(AccountsEndToEnd, WithoutAnAccountNoRequestReachesTheServer) {
    play("phone", "without-account");
    const auto served = server.stop();
    EXPECT_EQ(count(served.output, "POST "), 0u) << served.output;
}

TEST_F(AccountsEndToEnd, TheBoardShowsTheBestTenAndTheTwelfthPlayerAndTheProfileItsPlace) {
    seed(11);
    const std::string twelfth = play("phone", "board-twelfth");
    EXPECT_EQ(count(twelfth, "GetRankList error"), 0u);
    play("tablet", "board-first");
    play("tablet", "board-offline");
}

// A won ride goes up after the progress record that holds its upgrades; once the server has
// replayed it to that score, the next start's board marks the row, and only that row.
TEST_F(AccountsEndToEnd, ARideTheServerReplayedMarksTheRowOnTheBoard) {
    seed(2);
    const std::string ride = play("phone", "verified-ride");
    EXPECT_EQ(count(ride, "ride: road-1 sent to be verified"), 1u);
    ASSERT_TRUE(server.waitFor("replay: ann road 1 score ", 60));
    ASSERT_TRUE(server.waitFor(" verified\n", 1)) << server.stop().output;
    play("phone", "verified-board");
    EXPECT_FALSE(std::filesystem::exists(folder / "phone/rides/road-1.ride")) << "a ride the server took is not sent again";
}

// Sign-up with a full name, a test record up and back down (from "params"), a rating, the
// stored login used again on the next load, and a log-out; sign-up and login replies carry
// the session key and stay out of the log, the others are logged.
TEST_F(AccountsEndToEnd, TheRatingConsoleTriesEachRequestAndKeepsTheSessionKeyOutOfTheLog) {
    const std::string log = play("phone", "rating-console");
    EXPECT_EQ(count(log, "console: logged in as ann"), 2u) << "signed up, then the stored login on the next load";
    EXPECT_EQ(count(log, " True\n"), 3u) << "the record up, the record down and the rating:\n" << log;
    EXPECT_EQ(count(log, "s3cret"), 0u);
    const auto served = server.stop();
    EXPECT_EQ(served.code, 0);
    EXPECT_EQ(count(served.output, "POST /registerClient 200"), 1u) << "the form without a full name sent nothing";
    EXPECT_EQ(count(served.output, "POST /sendData 200"), 2u) << "the record and the rating";
}

} // namespace
} // namespace velvane::accounts::test
