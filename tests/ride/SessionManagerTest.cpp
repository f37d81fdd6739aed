/*
 * Checks how a ride starts, scores, ends and leads on to the next one, using a session built by
 * the fixture and the values kept in Prefs. The chosen level travels in a carrier object,
 * levelSelected, which has to exist before makeSession because the session reads it while
 * starting. Levels count from 0 in code and in Prefs keys but from 1 in texts and road names.
 * Several tests fill in the speed sum and seconds by hand and call SetWinStatus directly, which
 * spares them a real ride.
 */
#include "tests/support/RideFixture.h"

#include "ride/Hitbox.h"
#include "ride/levelSelected.h"

namespace velvane::ride {
namespace {

using SessionManagerTest = RideFixture;

levelSelected& carrier(vv::Engine& engine, int level) { return levelSelected::carry(engine, level); }

// The stored count drops from 15 to 14 while the HUD keeps 15, the count read before the heart was
// taken. Level index 2 reads "Level 3".
TEST_F(SessionManagerTest, StartActivatesTheChosenRoadAndTakesAHeartShowingTheCountFromBefore) {
    vv::Prefs::setInt("hearts", 15);
    carrier(engine, 2);
    SessionManager& s = makeSession(4);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(s.CurLevel, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(roads[static_cast<size_t>(i)]->activeSelf(), i == 2) << i;
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 14);
    EXPECT_EQ(s.gameObject().getComponent<UI_controller>()->hearts_text->text, "15");
    EXPECT_EQ(s.gameObject().getComponent<UI_controller>()->level_label->text, "Level 3");
}

TEST_F(SessionManagerTest, WithoutACarrierTheLevelComesFromTheLiveRoadsName) {
    SessionManager* s = nullptr;
    {
        // Holds back the session's start until the block closes. Without it the session would look
        // for the live road while roads 0 and 1 were still on.
        vv::Engine::ActivationBatch batch(engine);
        s = &makeSession(3);
        roads[0]->setActive(false);
        roads[1]->setActive(false);
    }
    EXPECT_TRUE(log.contains("level script not found = editor mode ,testing"));
    EXPECT_EQ(s->CurLevel, 2) << "the live road is [Level3]";
}

// The mean is 2000 / 4 = 500. The stored score is 500 * (1 + 0.5) = 750, while the popup shows the
// plain 500 with the multiplier beside it.
TEST_F(SessionManagerTest, StyleMultiplierWeighsTheStoredScoreButNotThePopup) {
    carrier(engine, 0);
    SessionManager& s = makeSession(1);
    s.StyleMultiplier = 0.5f;
    s.Average_speed = 2000;
    s.SessionTime = 4;
    s.SetWinStatus();
    EXPECT_EQ(vv::Prefs::getInt("level_0_score"), 750);
    EXPECT_EQ(s.ScoreWin->text, "500");
    EXPECT_EQ(s.TextStyle->text, "0.5x");
    EXPECT_TRUE(s.popup_win->activeSelf());
    EXPECT_FALSE(s.UI_canvas->activeSelf());
}

// A score equal to a threshold does not pass it. With 10 s ridden, mean 3 makes a sum of 3000,
// which only equals min_score and earns one star, while 4000 earns two. In the same way 6000 stays
// at two and 7000 reaches three.
TEST_F(SessionManagerTest, StarThresholdsAreStrict) {
    struct Case {
        int meanSpeed;
        int stars;
    };
    for (const Case c : {Case{3, 1}, Case{4, 2}, Case{6, 2}, Case{7, 3}}) {
        // Best scores and stars outlive a session, so each case starts from an empty profile.
        vv::Prefs::deleteAll();
        SessionManager& s = makeSession(1);
        s.Average_speed = c.meanSpeed * 100 * 10;
        s.SessionTime = 10;
        s.max_score = 6000;
        s.min_score = 3000;
        s.SetWinStatus();
        EXPECT_EQ(s.stars, c.stars) << "mean " << c.meanSpeed;
        EXPECT_EQ(vv::Prefs::getInt("level_0_stars"), c.stars);
        EXPECT_EQ(activeStars(s), c.stars);
        engine.destroyImmediate(s.gameObject());
    }
}

// Level index 2 lies behind cur_level 7, so progress stays put. The score 1500 / 3 = 500 beats the
// stored 100, and the ride's 50 coins join the 10 already kept.
TEST_F(SessionManagerTest, WinningAnOlderLevelKeepsCurLevelButRaisesItsBest) {
    vv::Prefs::setInt("cur_level", 7);
    vv::Prefs::setInt("level_2_score", 100);
    vv::Prefs::setInt("level_2_stars", 3);
    vv::Prefs::setInt("coins", 10);
    carrier(engine, 2);
    SessionManager& s = makeSession(8);
    s.coins = 50;
    s.Average_speed = 500 * 3;
    s.SessionTime = 3;
    s.SetWinStatus();
    EXPECT_EQ(vv::Prefs::getInt("cur_level"), 7);
    EXPECT_EQ(vv::Prefs::getInt("level_2_score"), 500);
    EXPECT_EQ(vv::Prefs::getInt("level_2_stars"), 3) << "stars only go up";
    EXPECT_EQ(vv::Prefs::getInt("coins"), 60);
    Hitbox& zone = engine.createObject("Ben").addComponent<Hitbox>();
    // Both ways into a win are tried again after the first one. Paying the 50 coins once more
    // would make 110.
    s.HandleGettingFinishLine(zone);
    s.SetWinStatus();
    EXPECT_EQ(vv::Prefs::getInt("coins"), 60) << "a second finish changes nothing";
}

// No second has been counted yet, so the mean would divide by zero; the score has to come out as 0
// and still earn the one star of any win. With no cur_level stored, level 0 counts as the newest
// and winning it stores 1.
TEST_F(SessionManagerTest, WinOnTheNewLevelUnlocksTheNextAndAWinBeforeAnySampleScoresZero) {
    carrier(engine, 0);
    SessionManager& s = makeSession(2);
    s.SetWinStatus();
    EXPECT_EQ(vv::Prefs::getInt("cur_level"), 1);
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.stars, 1);
    EXPECT_EQ(s.ScoreWin->text, "0");
}

// Here the carrier's level picks an entry of CustomLevels instead of a road, so 1 means "bob".
// Coins go from 100 to 150, but no score is stored for a level.
TEST_F(SessionManagerTest, ACommunityWinShowsTheChosenLevelsAuthorAndKeepsTheCoinsWithoutScoring) {
    vv::Prefs::setInt("coins", 100);
    levelSelected& carried = carrier(engine, 1);
    carried.CustomLevels.resize(2);
    carried.CustomLevels[0].AuthorName = "ann";
    carried.CustomLevels[1].AuthorName = "bob";
    SessionManager& s = makeSession(1, true, true);
    s.coins = 50;
    s.SetWinStatus();
    EXPECT_TRUE(s.popup_win->activeSelf());
    EXPECT_EQ(s.LevelNumWin->text, "Level by: \nbob");
    EXPECT_EQ(vv::Prefs::getInt("coins"), 150);
    EXPECT_FALSE(vv::Prefs::hasKey("level_0_score"));
}

TEST_F(SessionManagerTest, CoinsAreKeptOnABuiltInLossOnly) {
    struct Case {
        bool building, custom;
        int coinsAfter;
    };
    for (const Case c : {Case{false, false, 150}, Case{true, false, 100}, Case{true, true, 100}}) {
        vv::Prefs::setInt("coins", 100);
        SessionManager& s = makeSession(1, c.building, c.custom);
        engine.runFrame(1.0 / 60);
        s.PickItem(CollectableType::Coin);
        EXPECT_EQ(s.PickCoinsText->text, "+50");
        s.SetLooseStatus();
        // The loss popup is checked only after some frames have run, unlike the win popup, which
        // the tests above expect straight after the call.
        engine.runFrames(5);
        EXPECT_TRUE(s.die);
        EXPECT_TRUE(s.popup_loose->activeSelf());
        EXPECT_EQ(vv::Prefs::getInt("coins"), c.coinsAfter) << c.building << c.custom;
        s.SetWinStatus();
        EXPECT_FALSE(s.win) << "a lost ride cannot be won";
        engine.destroyImmediate(s.gameObject());
    }
}

// At time scale 0.4, 180 frames of 1/60 s are 3 real seconds but only 1.2 s of game time, so three
// samples prove that real time is counted. Each sample adds 7 * 100 to the sum, giving 2100, and
// raises max_score by 600 and min_score by 300.
TEST_F(SessionManagerTest, ScoreSamplesTheShownSpeedOncePerRealSecondAndStopsAfterTheEnd) {
    SessionManager& s = makeSession(1);
    auto& hud = *s.gameObject().getComponent<UI_controller>();
    engine.runFrame(1.0 / 60);
    engine.setTimeScale(0.4f);
    for (int i = 0; i < 180; ++i) {
        // Written again before every frame, since the HUD may put its own speed there.
        hud.speed_text->text = "7";
        engine.runFrame(1.0 / 60);
    }
    EXPECT_EQ(s.SessionTime, 3);
    EXPECT_EQ(s.Average_speed, 2100);
    EXPECT_EQ(s.max_score, 1800);
    EXPECT_EQ(s.min_score, 900);
    s.WinLevel();
    engine.runFrames(240);
    EXPECT_LE(s.SessionTime, 4) << "counting stops at its next wake after the end";
}

// The scene registered here is empty, so no new session takes the returned heart and the count can
// be seen back at 5.
TEST_F(SessionManagerTest, NextLevelMovesTheCarrierOnAndGivesTheHeartBack) {
    vv::Prefs::setInt("hearts", 5);
    carrier(engine, 0);
    engine.registerScene("mainScene", [](vv::Scene&) {});
    SessionManager& s = makeSession(2);
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 4);
    s.NextLevel();
    EXPECT_EQ(levelSelected::instance->level, 1);
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 5);
}

// Whatever started the ride, "Next level" rides the next road: the scene loaded next reads
// the level from the carrier, made here when the ride had none.
TEST_F(SessionManagerTest, NextLevelRidesTheNextRoadWithOrWithoutACarrier) {
    engine.registerScene("empty", [](vv::Scene&) {});
    engine.registerScene("mainScene", [this](vv::Scene&) { makeSession(3); });
    for (const bool carried : {true, false}) {
        // Loading the empty scene clears away the last round's session before a new one is made.
        engine.loadSceneNow("empty");
        vv::Prefs::setInt("hearts", 5);
        if (carried) carrier(engine, 0);
        SessionManager& s = makeSession(3);
        ASSERT_EQ(s.CurLevel, 0);
        s.NextLevel();
        engine.runFrames(2, 1.0 / 60);
        ASSERT_TRUE(SessionManager::instance);
        EXPECT_EQ(SessionManager::instance->CurLevel, 1) << (carried ? "with" : "without") << " a carrier";
        EXPECT_EQ(SessionManager::instance->gameObject().getComponent<UI_controller>()->level_label->text, "Level 2");
        EXPECT_EQ(vv::Prefs::getInt("hearts"), 4) << "one heart back for moving on, one taken by the new ride";
        // A carrier survives scene loads, so it is removed by hand and the static pointer cleared.
        // Otherwise the round without a carrier would find the one left by the first round.
        for (vv::GameObject* c : engine.findGameObjectsWithTag("lvl")) engine.destroyImmediate(*c);
        levelSelected::instance = nullptr;
    }
}

TEST_F(SessionManagerTest, TheLossPopupNamesTheLevelLost) {
    carrier(engine, 2);
    SessionManager& s = makeSession(4);
    s.LevelNumLoose = text("LevelNumLoose", s.popup_loose.get());
    s.SetLooseStatus();
    engine.runFrames(5);
    ASSERT_TRUE(s.popup_loose->activeSelf());
    EXPECT_EQ(s.LevelNumLoose->text, "Level 3");
}

// The default of 99 tells a stored 0 apart from a missing key.
TEST_F(SessionManagerTest, AFreshProfileStartsWithNoHeartToTakeAndStoresNoneBelowZero) {
    carrier(engine, 0);
    SessionManager& s = makeSession(1);
    EXPECT_EQ(s.hearts, 0);
    EXPECT_EQ(vv::Prefs::getInt("hearts", 99), 0);
}

// With two roads, index 1 is the last. While no "Levels" scene is registered, the ride falls back
// to mainScene and the same road, and the heart goes from 5 to 4 and back to 5. Once the menu
// scene exists, it is chosen and the heart taken by the second session stays spent.
TEST_F(SessionManagerTest, NextLevelAfterTheLastRoadGoesToTheMenuOrRidesTheLastRoadAgain) {
    vv::Prefs::setInt("hearts", 5);
    carrier(engine, 1);
    engine.registerScene("mainScene", [](vv::Scene&) {});
    SessionManager& s = makeSession(2);
    s.NextLevel();
    EXPECT_EQ(levelSelected::instance->level, 1) << "there is no road 3";
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 5) << "the replay's heart is given back as for any next ride";
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "mainScene");

    engine.registerScene("Levels", [](vv::Scene&) {});
    SessionManager& again = makeSession(2);
    const int hearts = vv::Prefs::getInt("hearts");
    again.NextLevel();
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "Levels");
    EXPECT_EQ(vv::Prefs::getInt("hearts"), hearts) << "the menu takes no heart, so none is given";
}

TEST_F(SessionManagerTest, ASecondCarrierDestroysItselfAndTheFirstSurvivesSceneLoads) {
    engine.registerScene("mainScene", [](vv::Scene& scene) {
        vv::GameObject& o = scene.createObject("levelSelected");
        o.setTag("lvl");
        o.addComponent<levelSelected>().level = 9;
    });
    carrier(engine, 4);
    engine.loadSceneNow("mainScene");
    // Gives the second carrier's destruction a frame to take effect before the carriers are
    // counted.
    engine.runFrame(1.0 / 60);
    const auto carriers = engine.findGameObjectsWithTag("lvl");
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_EQ(carriers[0]->getComponent<levelSelected>()->level, 4);
}

} // namespace
} // namespace velvane::ride
