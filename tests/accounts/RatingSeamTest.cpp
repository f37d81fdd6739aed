// The rating side behind the menus' seam on a local server: uploads of a kind go one at a
// time with the latest value kept, pushes wait for a reconciled profile, and no client means
// "cannot send".
#include "tests/accounts/RankSystemFixture.h"

#include "accounts/RatingSeam.h"
#include "common/RatingService.h"

namespace velvane::accounts::test {
namespace {

class RatingSeamTest : public RankSystemTest {
protected:
    RatingSeamTest() {
        rank->SessionKey = "key";
        rank->allowPushes();
    }
    // The ratings of the rating uploads the server got, in order.
    std::vector<double> ratings() {
        std::vector<double> seen;
        for (const std::string& body : bodiesOf("/sendData")) {
            const Json parsed = Json::parse(body);
            if (parsed.size() == 3) seen.push_back(parsed[2]["userData"].get<double>());
        }
        return seen;
    }
};

TEST_F(RatingSeamTest, UploadsGoOneAtATimeAndAWaitingOneTakesTheLatestValue) {
    ASSERT_NE(common::RatingService::registered(), nullptr);
    std::vector<bool> answers;
    const auto note = [&answers](bool ok) { answers.push_back(ok); };
    sendRank(10, note);
    sendRank(20, note);
    sendRank(30, note);
    engine.runFrames(4, 1.0 / 60);
    EXPECT_EQ(ratings(), (std::vector<double>{10, 30})) << "20 was replaced while it waited";
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));

    reply("/sendData", R"({"error": "ER_INVALID_SESSION"})");
    answers.clear();
    sendRank(40, note);
    sendRank(50, note);
    engine.runFrames(4, 1.0 / 60);
    EXPECT_EQ(ratings().back(), 40) << "after a refusal the waiting push is held";
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(rank->pushesAllowed());
    EXPECT_FALSE(common::RatingService::registered()->canPush());
}

TEST_F(RatingSeamTest, WithoutAClientNothingIsSentAndTheAnswerIsNo) {
    engine.destroyImmediate(rank->gameObject());
    EXPECT_EQ(common::RatingService::registered(), nullptr) << "the seam goes with its client";
    bool answered = true;
    sendProgress([&answered](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.contains("cannot send to the rating server: no RankSystem"));
    EXPECT_EQ(requests(), 0u);
}

} // namespace
} // namespace velvane::accounts::test
