// The leaderboard and the profile card on canned replies of a local server: the rows, the own
// place and colour, avatars by the entry's extras, hostile lists, and the profile's place and
// medal.
#include "tests/accounts/RankSystemFixture.h"

#include <string>

#include "accounts/GlobalLeaderBoard.h"
#include "accounts/MyLeaderBoard.h"
#include "accounts/MyProfile.h"
#include "platform/net/Reachability.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::accounts::test {
namespace {

// Each call makes a new sprite; the tests compare pointers, so two pictures are never equal by
// accident.
std::shared_ptr<vv::Sprite> picture() { return vv::Sprite::create(vv::Texture2D::create(2, 2), {0, 0, 2, 2}); }

// n entries: p1 at place 1 and so on, the last one "me" at place `ownPlace` when given.
std::string board(int n, int ownPlace = 0) {
    // board(11, 12) gives p1 to p10 with ratings 99 down to 90, then "me" at place 12 with rating
    // 0. The own entry replaces the last one, so n stays the length of the list.
    Json result = Json::array();
    for (int i = 1; i <= n; ++i) {
        const bool own = ownPlace && i == n;
        Json e = Json::object();
        e["login"] = own ? std::string("me") : "p" + std::to_string(i);
        e["position"] = own ? ownPlace : i;
        e["rating"] = own ? 0.0 : 100.0 - i;
        // Odd entries are men, even ones women. The value is a string holding JSON, not a nested
        // object.
        e["const_params"] = i % 2 ? "{\"isMan\":true}" : "{\"isMan\":false}";
        result.push_back(e);
    }
    Json reply = Json::object();
    reply["result"] = result;
    return reply.dump();
}

// A board of eleven rows wired by hand as a scene would do it, with canned replies behind it.
// Index i means the same row in every list, and the last row is the one for a player outside the
// best ten.
class LeaderboardTest : public RankSystemTest {
protected:
    LeaderboardTest() {
        // The session and the login are in place before the first frame runs; "me" is also the
        // login board() gives the own entry, which is how the board can recognise it.
        rank->SessionKey = "key";
        vv::Prefs::setString("login", "me");
        vv::GameObject& b = engine.createObject("Leaderboard");
        list = &b.addComponent<GlobalLeaderBoard>();
        list->MyNameColor = vv::Color{1, 1, 0, 1};
        list->OtherNamesColor = vv::Color::white();
        list->MaleAvatar = {male};
        list->FemaleAvatar = {female};
        for (int i = 0; i < 11; ++i) {
            vv::GameObject& row = engine.createObject("Row" + std::to_string(i + 1), &b);
            list->lines.emplace_back(&row);
            list->backgrounds.emplace_back(&row.addComponent<vv::Image>());
            list->tNames.emplace_back(&engine.createObject("Name", &row).addComponent<vv::Text>());
            list->tScores.emplace_back(&engine.createObject("Score", &row).addComponent<vv::Text>());
            list->avatars.emplace_back(&engine.createObject("Avatar", &row).addComponent<vv::Image>());
        }
        list->RankPlace = &engine.createObject("RankPlace", &b).addComponent<vv::Text>();
        // A mark the tests can recognise: while it stands, the board has not written an own place.
        list->RankPlace->text = "-";
        list->FailedText = &engine.createObject("Failed", &b);
    }
    ~LeaderboardTest() override { vv::network::setMode(vv::NetworkMode::Auto); }
    void frames(int n = 3) { engine.runFrames(n, 1.0 / 60); }
    std::string name(int row) const { return list->tNames[row]->text; }
    bool shown(int row) const { return list->lines[row]->activeSelf(); }

    std::shared_ptr<vv::Sprite> male = picture(), female = picture();
    GlobalLeaderBoard* list = nullptr;
};

// Rows 0 to 9 must show the list in order with the colour for others, and row 10 the own entry
// with its own text and background colours. The place shown is the entry's position, 12, not its
// row number, 11.
TEST_F(LeaderboardTest, OutsideTheBestTenTheOwnEntryFillsTheEleventhRowAndTheOwnPlace) {
    reply("/getRating", board(11, 12));
    frames();
    EXPECT_TRUE(log.contains("not in top10"));
    EXPECT_EQ(list->RankPlace->text, "#12");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(name(i), "p" + std::to_string(i + 1));
        EXPECT_EQ(list->tNames[i]->color, vv::Color::white()) << i;
        // Row 0 holds p1, an odd entry and so a man; that is why even rows expect the male sprite.
        EXPECT_EQ(list->avatars[i]->sprite, i % 2 == 0 ? male : female) << "p" << i + 1;
        EXPECT_TRUE(list->avatars[i]->enabled());
    }
    EXPECT_EQ(list->tScores[0]->text, "99") << "a whole rating without a fraction";
    EXPECT_EQ(name(10), "me");
    EXPECT_EQ(list->tNames[10]->color, list->MyNameColor);
    EXPECT_EQ(list->backgrounds[10]->color, list->MyBgColor);
}

// The eleventh row appears only with an eleventh entry: ten entries leave it hidden and the place
// untouched, while of fourteen the last three have no row.
TEST_F(LeaderboardTest, TenEntriesLeaveTheOwnPlaceAndExtraEntriesAreLeftOut) {
    reply("/getRating", board(10));
    frames();
    EXPECT_EQ(list->RankPlace->text, "-");
    EXPECT_TRUE(shown(9));
    EXPECT_FALSE(shown(10));

    reply("/getRating", board(14, 14));
    list->GetRankList();
    frames();
    EXPECT_EQ(list->RankPlace->text, "#11") << "the eleventh entry's position";
    EXPECT_EQ(name(10), "p11");
}

// A list is taken whole or not at all. Had a row been written before the check failed, "x" would
// stand in place of p1.
TEST_F(LeaderboardTest, AListWithABrokenEntryKeepsTheRowsAsTheyWere) {
    reply("/getRating", board(3));
    frames();
    ASSERT_EQ(name(2), "p3");
    // In turn: no rating, no login, no position, a result that is no list, an error reply, and
    // text that is not JSON.
    for (const char* broken : {R"({"result": [{"login": "x", "position": 1}]})", R"({"result": [{"position": 1, "rating": 5}]})",
                               R"({"result": [{"login": "x", "rating": 5}]})", R"({"result": 7})", R"({"error": "ER_INVALID_SESSION"})",
                               "<html>"}) {
        // Emptied each round, so the message found below belongs to this reply and not to an
        // earlier one.
        log.clear();
        reply("/getRating", broken);
        list->GetRankList();
        frames();
        EXPECT_TRUE(log.contains("GetRankList error")) << broken;
        EXPECT_EQ(name(0), "p1") << broken;
        EXPECT_FALSE(shown(3)) << broken;
    }
}

// The same kind of failure has two outcomes: with no rows yet the failure text appears, but after
// a good list it stays hidden, because the old rows are still on show. The good list in between
// must also clear the first failure.
TEST_F(LeaderboardTest, AFailedListSaysSoWhileNoRowIsShown) {
    reply("/getRating", "<html>");
    frames();
    EXPECT_TRUE(list->FailedText->activeSelf()) << "an empty board says why";
    reply("/getRating", board(3));
    list->GetRankList();
    frames();
    EXPECT_FALSE(list->FailedText->activeSelf());
    reply("/getRating", R"({"error": "ER_INVALID_SESSION"})");
    list->GetRankList();
    frames();
    EXPECT_FALSE(list->FailedText->activeSelf()) << "the rows kept stay readable";
}

TEST_F(LeaderboardTest, WithoutAnAccountTheBoardAsksNothing) {
    // Set before any frame runs, so the board meets the flag before it can send its first request.
    rank->WithoutAcc = true;
    frames();
    EXPECT_EQ(bodiesOf("/getRating").size(), 0u);
    EXPECT_TRUE(shown(0)) << "the rows keep the scene's state";
}

// A profile card with three medals, wired like the scene's, whose place comes from the own entry
// in a canned reply. MyLeaderBoard sits on the same object as MyProfile.
class ProfileCardTest : public RankSystemTest {
protected:
    ProfileCardTest() {
        rank->SessionKey = "key";
        vv::Prefs::setString("login", "me");
        vv::Prefs::setInt("coins", 40);
        card = &engine.createObject("Profile");
        profile = &card->addComponent<MyProfile>();
        card->addComponent<MyLeaderBoard>();
        profile->tName = &engine.createObject("Name", card).addComponent<vv::Text>();
        profile->tCoins = &engine.createObject("Coins", card).addComponent<vv::Text>();
        profile->tRating = &engine.createObject("Place", card).addComponent<vv::Text>();
        profile->InternetOff = &engine.createObject("InternetOff", card);
        // Both notices start hidden, so a test that finds one active knows the card turned it on.
        profile->InternetOff->setActive(false);
        profile->PlaceFailed = &engine.createObject("PlaceFailed", card);
        profile->PlaceFailed->setActive(false);
        profile->Avatar = &engine.createObject("Avatar", card).addComponent<vv::Image>();
        profile->avatar_male = picture();
        profile->avatar_female = picture();
        profile->medal = &engine.createObject("Medal", card).addComponent<vv::Image>();
        profile->medal_sprites = {picture(), picture(), picture()};
    }
    // The network mode outlives the engine, so each test hands it back as automatic.
    ~ProfileCardTest() override { vv::network::setMode(vv::NetworkMode::Auto); }
    // The extras go between quotes inside the JSON text, so callers escape their own quotes; after
    // parsing, const_params reads {"isMan":true}.
    std::string own(int place, const char* extras) {
        return R"({"result": [{"login": "me", "position": )" + std::to_string(place) + R"(, "rating": 5, "const_params": ")" +
               extras + R"("}]})";
    }

    vv::GameObject* card = nullptr;
    MyProfile* profile = nullptr;
};

TEST_F(ProfileCardTest, PlaceOneShowsTheFirstMedalAndAPlacePastTheMedalsNone) {
    vv::network::setMode(vv::NetworkMode::On);
    reply("/getRating", own(1, "{\\\"isMan\\\":true}"));
    engine.runFrames(3, 1.0 / 60);
    EXPECT_EQ(profile->tName->text, "me");
    EXPECT_EQ(profile->tCoins->text, "40");
    EXPECT_EQ(profile->tRating->text, "#1");
    EXPECT_TRUE(profile->medal->gameObject().activeSelf());
    EXPECT_EQ(profile->medal->sprite, profile->medal_sprites[0]);
    EXPECT_EQ(profile->Avatar->sprite, profile->avatar_male) << "no isMan stored: the own entry's extras";

    // A stored 0 now contradicts the reply's true, so the female avatar can only come from the
    // stored value. The first half had nothing stored and took the reply's.
    vv::Prefs::setInt("isMan", 0);
    reply("/getRating", own(4, "{\\\"isMan\\\":true}"));
    // A copy of the card goes through its opening with the new reply; place 4 lies past the three
    // medals, so its medal is hidden.
    vv::GameObject& again = engine.instantiate(*card);
    engine.runFrames(3, 1.0 / 60);
    auto* second = again.getComponent<MyProfile>();
    EXPECT_EQ(second->tRating->text, "#4");
    EXPECT_FALSE(second->medal->gameObject().activeSelf());
    EXPECT_EQ(second->Avatar->sprite, second->avatar_female) << "the stored choice wins";
}

// A server that does not answer, or answers without a list, is said so where the place goes;
// an empty list (no place yet) is no failure.
TEST_F(ProfileCardTest, AFailedPlaceRequestSaysSoInPlaceOfThePlace) {
    vv::network::setMode(vv::NetworkMode::On);
    card->setActive(false); // each case opens a fresh copy
    // The reply must be set before the copy is activated, as opening the card is what asks for the
    // place. The copy stays in the engine, so the returned reference remains valid for the checks.
    const auto open = [this](const std::string& answer) -> const MyProfile& {
        reply("/getRating", answer);
        vv::GameObject& copy = engine.instantiate(*card);
        copy.setActive(true);
        engine.runFrames(3, 1.0 / 60);
        return *copy.getComponent<MyProfile>();
    };
    // The third answer is a proper list, but its entry has no position, so it counts as a failure
    // just like an unreadable reply.
    for (const char* answer : {"<html>", R"({"error": "ER_INVALID_SESSION"})", R"({"result": [{"login": "me"}]})"}) {
        const MyProfile& shown = open(answer);
        EXPECT_TRUE(shown.PlaceFailed->activeSelf()) << answer;
        EXPECT_FALSE(shown.tRating->gameObject().activeSelf()) << answer;
    }
    EXPECT_FALSE(open(R"({"result": []})").PlaceFailed->activeSelf()) << "an empty list";
    const MyProfile& placed = open(own(2, ""));
    EXPECT_FALSE(placed.PlaceFailed->activeSelf());
    EXPECT_EQ(placed.tRating->text, "#2");
}

// The place is hidden and the offline notice shown, and the request count proves that the card
// checked the network before asking.
TEST_F(ProfileCardTest, OfflineItSaysSoWithoutAskingTheServer) {
    vv::network::setMode(vv::NetworkMode::Off);
    engine.runFrames(3, 1.0 / 60);
    EXPECT_TRUE(profile->InternetOff->activeSelf());
    EXPECT_FALSE(profile->tRating->gameObject().activeSelf());
    EXPECT_EQ(requests(), 0u);
}

} // namespace
} // namespace velvane::accounts::test
