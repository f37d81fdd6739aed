// The level menu as the game builds it, on the real store: the buttons from "cur_level" and
// the stars, the pages, the counters, the global score and the rating push behind the seam,
// the popups with their lives checks, the hard reset, and stored values out of range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/AdvertService.h"
#include "common/DayStamp.h"
#include "common/RatingService.h"
#include "content/scenes/LevelsScene.h"
#include "economy/PlayRewardedAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/PlayPopup.h"
#include "ride/SceneTransition.h"
#include "ride/UI_levels.h"
#include "ride/levelSelected.h"
#include "tests/support/Press.h"
#include "tests/support/TempStores.h"

namespace velvane::content {
namespace {

// The rating side as the menu sees it: records what it is asked and answers with `ok`, at once
// or later when `later` is set.
class RecordingRating : public common::RatingService {
public:
    bool withoutAcc = false;
    // Read when an answer is given at once; held answers get their result from the test that calls
    // them.
    bool ok = true;
    bool later = false;
    // Scores are noted before the answer is given, so a push that fails is recorded too.
    std::vector<int> ranks;
    int dataPushes = 0;
    // Answers to SendRank and SendDataToServer share this list in the order they were asked for,
    // so the last entry belongs to the newest request.
    std::vector<Answer> pending;

    bool WithoutAcc() const override { return withoutAcc; }
    // Login is answered at once even when `later` is set, and is not recorded.
    void Auth(const std::string&, const std::string&, Answer answer) override { answer(ok); }
    void SendRank(int globalScore, Answer answer) override {
        ranks.push_back(globalScore);
        reply(std::move(answer));
    }
    void SendDataToServer(Answer answer) override {
        ++dataPushes;
        reply(std::move(answer));
    }

private:
    void reply(Answer answer) {
        if (later)
            pending.push_back(std::move(answer));
        else
            answer(ok);
    }
};

// Tests write their stored values first and then call load(), since the menu takes its state from
// the store as it is built. Calling load() again within a test acts as another start on the same
// store.
class LevelsSceneTest : public ::testing::Test {
protected:
    // "mainScene" has an empty builder, so a test can see that the ride was entered by the active
    // scene's name without building a ride.
    void SetUp() override {
        engine.registerScene("Levels", [](vv::Scene& scene) { buildLevelsScene(scene); });
        engine.registerScene("mainScene", [](vv::Scene&) {});
        vv::Prefs::setInt("InfoViewedNew", 1); // the welcome panel has its own test
        skipDailyNotice();
    }
    // A rating service registered by a test is a local of its body and is already destroyed here.
    // The registration is cleared before the engine shuts down, so that nothing closing can reach
    // it.
    void TearDown() override {
        common::RatingService::registerService(nullptr);
        common::AdvertService::registerService(nullptr);
        engine.shutdown();
    }

    // Today's notice already seen: it has its own tests.
    static void skipDailyNotice() { vv::Prefs::setString("EveryDayHearts", common::todayStamp()); }
    // The extra frame lets the new scene update once before it is looked at. A failed ASSERT
    // returns from this helper, not from the test.
    void load() {
        ASSERT_TRUE(engine.loadSceneNow("Levels"));
        engine.runFrame(1.0 / 60);
    }
    // Time is cut down to whole frames at 60 a second: 0.25 s runs 15 frames.
    void runSeconds(double s) { engine.runFrames(static_cast<int>(s * 60), 1.0 / 60); }
    vv::GameObject* find(const std::string& path) const { return engine.find(path); }
    // Button numbers start at 1, while the stored keys and the carrier's level start at 0:
    // "Level1" goes with "level_0_stars". The button must exist, as the result is dereferenced.
    vv::GameObject& level(int n) const { return *find("Canvas/Pages/Levels/Level" + std::to_string(n)); }
    // An absent object counts as not interactable, so a false result alone does not prove that the
    // button is there.
    bool interactable(const std::string& path) const {
        const vv::GameObject* o = find(path);
        return o && o->getComponent<vv::Button>()->interactable();
    }
    bool levelInteractable(int n) const { return interactable("Canvas/Pages/Levels/Level" + std::to_string(n)); }
    // A missing object yields a marker text, so the check fails with a readable mismatch and not
    // with a null access.
    std::string text(const std::string& path) const {
        const vv::GameObject* o = find(path);
        return o ? o->getComponent<vv::Text>()->text : "<absent>";
    }
    void press(const std::string& path) { EXPECT_TRUE(vv::test::press(engine, path)); }
    // Press and release go into separate frames, so the menu sees a full key stroke and a second
    // call counts as a new press.
    void key(vv::Key k) {
        input.queueKey(k, true);
        engine.runFrame(1.0 / 60);
        input.queueKey(k, false);
        engine.runFrame(1.0 / 60);
    }
    // Counts the star objects that are switched on, so the button must already carry its
    // "Stars(Clone)" child.
    int starsShownOn(int n) const {
        int shown = 0;
        for (int s = 1; s <= 3; ++s)
            if (level(n).find("Stars(Clone)/Stars/Star" + std::to_string(s))->activeSelf()) ++shown;
        return shown;
    }
    // The reference belongs to the loaded scene; fetch it again after another load().
    ride::UI_levels& menu() const { return *find("Menu")->getComponent<ride::UI_levels>(); }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::InputSystem input{engine};
};

TEST_F(LevelsSceneTest, AFreshInstallShowsLevelOneNewTheRestLockedAndNoHearts) {
    // This also wipes what SetUp stored. The daily notice is marked as seen again, but
    // "InfoViewedNew" stays absent so that the welcome panel opens.
    vv::Prefs::deleteAll();
    skipDailyNotice();
    load();
    runSeconds(0.5);
    ASSERT_NE(find("Canvas/Info"), nullptr) << "the welcome panel first";
    press("Canvas/Info/Confirm");
    runSeconds(0.5);
    EXPECT_EQ(text("Canvas/CoinsPanel/Coins"), "0");
    EXPECT_EQ(text("Canvas/HeartsPanel/Hearts"), "0");
    // The label counts levels, not pages: ten buttons to a page make 10/30, 20/30 and 30/30.
    EXPECT_EQ(text("Canvas/PageText"), "10/30");
    EXPECT_TRUE(levelInteractable(1));
    EXPECT_NE(level(1).find("NewSticker(Clone)"), nullptr);
    for (int n = 2; n <= 30; ++n) {
        EXPECT_FALSE(levelInteractable(n)) << n;
        EXPECT_NE(level(n).find("Lock(Clone)"), nullptr) << n;
    }
    EXPECT_FALSE(interactable("Canvas/Prev")) << "nothing before the first page";
    EXPECT_TRUE(interactable("Canvas/Next"));
    // The push could not go out, so it is stored as still due for a later try.
    EXPECT_TRUE(log.contains("data NOT sended to server, internet connection off"));
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 1);
    EXPECT_EQ(vv::Prefs::getInt("GlobalScore"), 0);
    // Showing a default must not write it. The key itself is checked because a stored 0 would look
    // the same on screen.
    for (const char* untouched : {"coins", "hearts", "cur_level", "tutorial"}) EXPECT_FALSE(vv::Prefs::hasKey(untouched)) << untouched;

    // Level 1 is unlocked, but with no hearts the press leads to the no-hearts popup in place of
    // the play popup.
    press("Canvas/Pages/Levels/Level1");
    EXPECT_TRUE(log.contains("You do not have hearts"));
    EXPECT_NE(find("Canvas/NoHeartsPopup(Clone)"), nullptr);
    EXPECT_EQ(find("Canvas/PlayPopup(Clone)"), nullptr);
    key(vv::Key::Right);
    EXPECT_EQ(text("Canvas/PageText"), "10/30") << "pages stay while a popup is open";
    key(vv::Key::Escape);
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/NoHeartsPopup(Clone)"), nullptr) << "closed popups are destroyed";
    EXPECT_EQ(find("Canvas/PopupBackground"), nullptr);
}

// Levels up to cur_level + 1 are open, so the first locked one is cur_level + 2: 10 gives 12. The
// page follows cur_level itself, so 10 stays on the first page although level 11 is open, and 11
// moves to the second. Out of range, -3 acts as 0 (first locked 2) and 45 as 30 (none locked).
TEST_F(LevelsSceneTest, CurLevelDecidesTheButtonsAndThePageAndBadValuesShowClamped) {
    struct Case {
        int curLevel;
        const char* page;
        int firstLocked; // 1-based; 31 for none
        bool prev, next;
        const char* logged;
    };
    for (const Case c : {Case{10, "10/30", 12, false, true, ""}, Case{11, "20/30", 13, true, true, ""},
                         Case{14, "20/30", 16, true, true, ""}, Case{21, "30/30", 23, true, false, ""},
                         Case{-3, "10/30", 2, false, true, "cur_level -3 is below 0"},
                         Case{45, "30/30", 31, true, false, "cur_level 45 is above 30"}}) {
        vv::Prefs::setInt("cur_level", c.curLevel);
        // Cleared for each case, so the count below covers this load alone.
        log.clear();
        load();
        runSeconds(0.5);
        EXPECT_EQ(text("Canvas/PageText"), c.page) << c.curLevel;
        EXPECT_EQ(interactable("Canvas/Prev"), c.prev) << c.curLevel;
        EXPECT_EQ(interactable("Canvas/Next"), c.next) << c.curLevel;
        // Checks both sides of the border: open below firstLocked, closed from there on.
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(levelInteractable(n), n < c.firstLocked) << c.curLevel << " level " << n;
        if (*c.logged) {
            EXPECT_EQ(log.count(c.logged), 1) << c.curLevel;
        }
        EXPECT_EQ(vv::Prefs::getInt("cur_level"), c.curLevel) << "nothing stored is rewritten";
    }
}

TEST_F(LevelsSceneTest, StarsShowOnTheButtonsAndInThePopupClampedAndZeroShowsNone) {
    vv::Prefs::setInt("cur_level", 4);
    // Without hearts the press on Level1 further down would open the no-hearts popup, not the play
    // popup.
    vv::Prefs::setInt("hearts", 2);
    // The four values cover a normal count, zero, one above the range (7 shows 3) and one below it
    // (-1 shows 0).
    vv::Prefs::setInt("level_0_stars", 2);
    vv::Prefs::setInt("level_1_stars", 0);
    vv::Prefs::setInt("level_2_stars", 7);
    vv::Prefs::setInt("level_3_stars", -1);
    vv::Prefs::setInt("level_0_score", 812);
    load();
    EXPECT_EQ(starsShownOn(1), 2);
    EXPECT_EQ(starsShownOn(2), 0);
    EXPECT_EQ(starsShownOn(3), 3);
    EXPECT_EQ(starsShownOn(4), 0);
    EXPECT_TRUE(log.contains("level_2_stars 7 is outside 0-3: shown as 3"));
    // Clamping is for display; the stored 7 stays as it was.
    EXPECT_EQ(vv::Prefs::getInt("level_2_stars"), 7);

    press("Canvas/Pages/Levels/Level1");
    const auto& popup = *find("Canvas/PlayPopup(Clone)")->getComponent<ride::PlayPopup>();
    EXPECT_EQ(text("Canvas/PlayPopup(Clone)/LevelNum"), "Level 1");
    EXPECT_EQ(text("Canvas/PlayPopup(Clone)/BestScore"), "812");
    // Two stars light up from the left: left and middle take the enabled colour, right the
    // disabled one.
    EXPECT_EQ(popup.leftStarImage->color, popup.enabledColor);
    EXPECT_EQ(popup.middleStarImage->color, popup.enabledColor);
    EXPECT_EQ(popup.rightStarImage->color, popup.disabledColor);
    EXPECT_EQ(engine.findWithTag("lvl")->getComponent<ride::levelSelected>()->level, 0);
}

TEST_F(LevelsSceneTest, CountersCountFromTheOldValueToTheNewInAThirdOfASecond) {
    vv::Prefs::setInt("coins", 600);
    vv::Prefs::setInt("hearts", 5);
    load();
    EXPECT_EQ(text("Canvas/CoinsPanel/Coins"), "0") << "from 0 on every start";
    // Six frames fall inside the count, so the text must lie strictly between the two ends. The 15
    // frames that follow make 21, just past the 20 that a third of a second takes.
    runSeconds(0.1);
    const int midway = std::stoi(text("Canvas/CoinsPanel/Coins"));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 600);
    runSeconds(0.25);
    EXPECT_EQ(text("Canvas/CoinsPanel/Coins"), "600");
    EXPECT_EQ(text("Canvas/HeartsPanel/Hearts"), "5");

    // Hearts spent elsewhere: the counter goes down, never up past the old value first.
    vv::Prefs::setInt("hearts", 2);
    // Starts a new count from the value last shown, 5, towards the stored 2.
    menu().UpdateCoinsCount();
    int last = 5;
    // 25 frames are about 0.42 s, enough for the count to finish. Comparing each frame with the
    // one before catches a jump upwards that a check of the final value would miss.
    for (int f = 0; f < 25; ++f) {
        engine.runFrame(1.0 / 60);
        const int shown = std::stoi(text("Canvas/HeartsPanel/Hearts"));
        EXPECT_LE(shown, last) << "frame " << f;
        last = shown;
    }
    EXPECT_EQ(last, 2);
    // The reached value is kept as the starting point of the next count.
    EXPECT_EQ(menu().old_hearts_value, 2);
}

TEST_F(LevelsSceneTest, TheGlobalScoreGrowsOnlyAndIsPushedWhenItGrewOrAPushIsPending) {
    RecordingRating rating;
    // Registered before load(), because the menu makes its push while starting.
    common::RatingService::registerService(&rating);
    vv::Prefs::setInt("cur_level", 2);
    vv::Prefs::setInt("level_0_score", 700);
    vv::Prefs::setInt("level_1_score", 500);
    load();
    // The global score is the sum of the best scores: 700 + 500 = 1200, up from 0.
    EXPECT_TRUE(log.contains("global score OLD - 0  global score NEW - 1200"));
    EXPECT_EQ(vv::Prefs::getInt("GlobalScore"), 1200);
    ASSERT_FALSE(rating.ranks.empty());
    // Looks at the last push, which leaves open how many a load makes.
    EXPECT_EQ(rating.ranks.back(), 1200);
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 0);

    // Lower scores (a reset elsewhere) never bring the global score down, and nothing is due.
    vv::Prefs::setInt("level_0_score", 100);
    log.clear();
    rating.ranks.clear();
    // The sum is now 100 + 500 = 600, below the stored 1200, so the old value stays and no growth
    // is logged.
    load();
    EXPECT_FALSE(log.contains("global score OLD"));
    EXPECT_EQ(vv::Prefs::getInt("GlobalScore"), 1200);

    // Without an account nothing is sent and the push stays due.
    rating.withoutAcc = true;
    log.clear();
    rating.ranks.clear();
    load();
    EXPECT_TRUE(rating.ranks.empty());
    EXPECT_TRUE(log.contains("data NOT sended to server, internet connection off"));
    // The flag was 0 after the first load and is set here although the score did not grow: a push
    // that cannot be made is remembered.
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 1);
}

TEST_F(LevelsSceneTest, AFailedAnswerToTheLatestPushMarksItDueAgainAnOlderOneDoesNot) {
    RecordingRating rating;
    // Answers are held back, so the test can start a second push before the first is answered.
    rating.later = true;
    common::RatingService::registerService(&rating);
    load();
    ASSERT_FALSE(rating.pending.empty());
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 0) << "marked sent as the push starts";
    // A moved-from vector has an unspecified state, so it is cleared to be certain that what
    // follows holds answers of the new push alone.
    std::vector<common::RatingService::Answer> older = std::move(rating.pending);
    rating.pending.clear();
    EXPECT_TRUE(menu().TrySendDataToServer());
    // These failures come after a newer push has started. If they set the flag, a stale answer
    // would override the state of the push still under way.
    for (auto& answer : older) answer(false);
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 0) << "a later push has started";
    // The last held answer belongs to the newest push, and its failure makes the push due again.
    rating.pending.back()(false);
    EXPECT_EQ(vv::Prefs::getInt("UpdateRatingNeeded"), 1);
    EXPECT_TRUE(log.contains("rating push failed: UpdateRatingNeeded is 1 again"));
}

// Two scores of 2147483647 add up to 4294967294, more than an int holds. The sum has to be limited
// before it is stored, or it would wrap round; the single scores keep their values.
TEST_F(LevelsSceneTest, BestScoresBeyondWhatAnIntHoldsStoreClamped) {
    vv::Prefs::setInt("level_0_score", INT_MAX);
    vv::Prefs::setInt("level_1_score", INT_MAX);
    load();
    EXPECT_EQ(vv::Prefs::getInt("GlobalScore"), INT_MAX);
    EXPECT_EQ(log.count("GlobalScore keeps 2147483647"), 1);
    EXPECT_EQ(vv::Prefs::getInt("level_0_score"), INT_MAX);
}

TEST_F(LevelsSceneTest, KeysSwipesAndArrowsTurnThePages) {
    load();
    key(vv::Key::Right);
    EXPECT_EQ(text("Canvas/PageText"), "20/30");
    EXPECT_TRUE(interactable("Canvas/Prev"));
    // A finger moving left brings the next page in.
    input.queuePointerDown({900, 360});
    engine.runFrame(1.0 / 60);
    input.queuePointerMove({500, 370});
    engine.runFrame(1.0 / 60);
    input.queuePointerUp({500, 370});
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(text("Canvas/PageText"), "30/30");
    EXPECT_FALSE(interactable("Canvas/Next"));
    EXPECT_LT(find("Canvas/Next/Icon")->getComponent<vv::Image>()->color.a, 1.0f) << "dimmed";
    // On the last page a further step changes nothing; the pages do not wrap round to the first.
    key(vv::Key::Right);
    EXPECT_EQ(text("Canvas/PageText"), "30/30");
    // The arrow button goes from 30 to 20 and the key from 20 to 10, so both ways back are
    // covered.
    press("Canvas/Prev");
    key(vv::Key::Left);
    EXPECT_EQ(text("Canvas/PageText"), "10/30");
    EXPECT_FALSE(interactable("Canvas/Prev"));
    EXPECT_EQ(find("Canvas/Next/Icon")->getComponent<vv::Image>()->color.a, 1.0f);
}

TEST_F(LevelsSceneTest, PlayFadesIntoTheRideAfterItsLivesCheck) {
    vv::Prefs::setInt("hearts", 1);
    vv::Prefs::setInt("cur_level", 3);
    load();
    press("Canvas/Pages/Levels/Level3");
    ASSERT_NE(find("Canvas/PlayPopup(Clone)"), nullptr);
    EXPECT_EQ(engine.findWithTag("lvl")->getComponent<ride::levelSelected>()->level, 2);

    // Opening the popup passed its own hearts check with 1 heart; Play must check again and not
    // rely on that earlier result.
    vv::Prefs::setInt("hearts", 0); // spent while the popup was open
    press("Canvas/PlayPopup(Clone)/Play");
    EXPECT_TRUE(log.contains("pressed"));
    EXPECT_NE(find("Canvas/PlayPopup(Clone)/NoHeartsNote"), nullptr);
    // The same wait is enough for the ride to load further down, so still being on "Levels" shows
    // that no transition was started.
    runSeconds(1.5);
    EXPECT_EQ(engine.activeScene().name(), "Levels");

    // The refused press left the popup open, and the same Play button works once a heart is back.
    vv::Prefs::setInt("hearts", 1);
    press("Canvas/PlayPopup(Clone)/Play");
    runSeconds(1.5);
    EXPECT_EQ(engine.activeScene().name(), "mainScene");
    ASSERT_NE(engine.findWithTag("lvl"), nullptr) << "the carrier came along";
    EXPECT_EQ(engine.findWithTag("lvl")->getComponent<ride::levelSelected>()->level, 2);
}

TEST_F(LevelsSceneTest, AnAutoLoadTransitionFadesBeforeAnyClickAndOneWithoutItsPopupLogs) {
    load();
    // No hearts are stored and no popup is assigned, so the lives check has nothing to show; it
    // must log this and not use the missing popup.
    auto& idle = engine.createObject("NoPopup").addComponent<ride::SceneTransition>();
    idle.NeedsLivesCheck = true;
    idle.PerformTransition();
    EXPECT_TRUE(log.contains("no hearts and no NoHeartsPopup to show"));
    // AutoLoad and the scene name are set before the next frame runs, so they are in place at the
    // component's first update. No press follows: the fade has to start by itself.
    auto& transition = engine.createObject("Auto").addComponent<ride::SceneTransition>();
    transition.AutoLoad = true;
    transition.scene = "mainScene";
    runSeconds(1.2);
    EXPECT_EQ(engine.activeScene().name(), "mainScene");
}

TEST_F(LevelsSceneTest, WithoutACarrierALevelButtonLogsAndOpensNothing) {
    // Hearts are available, so the missing carrier is what stops the popup.
    vv::Prefs::setInt("hearts", 3);
    load();
    // Removed immediately, so the carrier is already gone when the button is pressed.
    engine.destroyImmediate(*engine.findWithTag("lvl"));
    press("Canvas/Pages/Levels/Level1");
    EXPECT_TRUE(log.contains("PlayPopupOpener: no level carrier (tag lvl); level 1 does not open"));
    EXPECT_EQ(find("Canvas/PlayPopup(Clone)"), nullptr);
}

TEST_F(LevelsSceneTest, TheHardResetAsksFirstAndTheQuestionLapses) {
    vv::Prefs::setInt("coins", 40);
    vv::Prefs::setInt("cur_level", 5);
    load();
    press("Canvas/Reset");
    ASSERT_NE(find("Canvas/ResetConfirm"), nullptr);
    press("Canvas/ResetConfirm/No");
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/ResetConfirm"), nullptr);
    EXPECT_EQ(vv::Prefs::getInt("coins"), 40);

    press("Canvas/Reset");
    // Longer than the question stays open. Lapsing must count as No, so the stored level is still
    // there.
    runSeconds(10.5);
    EXPECT_EQ(find("Canvas/ResetConfirm"), nullptr) << "left alone, the question closes";
    EXPECT_EQ(vv::Prefs::getInt("cur_level"), 5);

    press("Canvas/Reset");
    runSeconds(0.3);
    press("Canvas/ResetConfirm/Yes");
    // After Yes the stored keys are gone and the menu is built anew: level 2, open before with
    // cur_level 5, is locked again.
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(vv::Prefs::hasKey("coins"));
    EXPECT_FALSE(vv::Prefs::hasKey("cur_level"));
    EXPECT_EQ(engine.activeScene().name(), "Levels");
    EXPECT_EQ(text("Canvas/PageText"), "10/30");
    EXPECT_FALSE(levelInteractable(2));
}

TEST_F(LevelsSceneTest, TheWelcomePanelOpensOnEveryStartUntilConfirmed) {
    // Undoes what SetUp stored to keep the panel away from the other tests.
    vv::Prefs::deleteKey("InfoViewedNew");
    load();
    runSeconds(0.5);
    ASSERT_NE(find("Canvas/Info"), nullptr);
    press("Canvas/Account/Close"); // it opens after the panel and stands in front of it
    // With the account screen closed, Escape reaches the welcome panel. Closing it this way stores
    // nothing, so the next load shows it again; Confirm is what sets the key.
    key(vv::Key::Escape);
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/Info"), nullptr);
    EXPECT_FALSE(vv::Prefs::hasKey("InfoViewedNew")) << "closed is not confirmed";
    load();
    runSeconds(0.5);
    ASSERT_NE(find("Canvas/Info"), nullptr);
    press("Canvas/Info/Confirm");
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/Info"), nullptr);
    EXPECT_EQ(vv::Prefs::getInt("InfoViewedNew"), 1);
    load();
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/Info"), nullptr);
}

// The account screen is a panel, not a popup: Escape closes it as its X does (the login button
// comes back), and closes what was opened last first.
TEST_F(LevelsSceneTest, EscapeClosesTheAccountScreenOnTopAsItsCloseButtonDoes) {
    load();
    runSeconds(0.5);
    ASSERT_NE(find("Canvas/Account"), nullptr) << "no stored login: the account screen opens";
    key(vv::Key::Escape);
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/Account"), nullptr);
    EXPECT_NE(find("Canvas/LoginButton"), nullptr);
    // The reset question opens first and the account screen second, so one Escape must take the
    // account screen and leave the question for the next.
    press("Canvas/Reset");
    press("Canvas/LoginButton");
    ASSERT_NE(find("Canvas/Account"), nullptr);
    key(vv::Key::Escape);
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/Account"), nullptr) << "opened last, it is on top";
    EXPECT_NE(find("Canvas/ResetConfirm"), nullptr);
    key(vv::Key::Escape);
    runSeconds(0.5);
    EXPECT_EQ(find("Canvas/ResetConfirm"), nullptr);
}

TEST_F(LevelsSceneTest, SkipLevelAsksTheMenusAdvertsForReward5UntilEveryLevelIsOpen) {
    load();
    // The menu registers its advert service while loading, so it can be looked up only after
    // load(). The pointer is used before the second load, which builds the menu again.
    auto* adverts = dynamic_cast<economy::PlayRewardedAds*>(common::AdvertService::registered());
    ASSERT_NE(adverts, nullptr) << "the menu brings its advert service";
    EXPECT_TRUE(interactable("Canvas/SkipLevel"));
    press("Canvas/SkipLevel");
    // The press selects the reward index; the level itself is not expected to be skipped here.
    EXPECT_EQ(adverts->RewardIndxSelected, 5);
    // At 30 every level is open and there is nothing left to skip.
    vv::Prefs::setInt("cur_level", 30);
    load();
    EXPECT_FALSE(interactable("Canvas/SkipLevel"));
}

// The buttons in the top left corner keep a gap between them: without an account the login
// button shown, with one offline the cup, the profile button and the no-connection sign.
TEST_F(LevelsSceneTest, TheTopLeftButtonsKeepClearOfEachOther) {
    // Compares each pair once: four names make 6 pairs, six make 15. An ASSERT in here ends the
    // lambda, not the test, so the lines after the call still run.
    const auto clearOfEachOther = [this](const std::vector<std::string>& names) {
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b) {
                const vv::GameObject* first = find("Canvas/" + names[a]);
                const vv::GameObject* second = find("Canvas/" + names[b]);
                ASSERT_TRUE(first && second) << names[a] << ", " << names[b];
                vv::Rect margin = first->getComponent<vv::RectTransform>()->screenRect();
                // One of the two rectangles is grown by 4 on each side, so buttons closer than
                // that count as overlapping even when they do not touch.
                margin = vv::Rect::fromMinMax(margin.xMin() - 4, margin.yMin() - 4, margin.xMax() + 4, margin.yMax() + 4);
                EXPECT_FALSE(margin.overlaps(second->getComponent<vv::RectTransform>()->screenRect()))
                    << names[a] << ", " << names[b];
            }
    };
    vv::Prefs::setInt("WithoutACC", 1);
    load();
    runSeconds(0.5);
    clearOfEachOther({"OpenAdverts", "Builder", "Community", "LoginButton"});

    vv::Prefs::setInt("WithoutACC", 0);
    // Set before the load, so the menu starts offline and shows the no-connection sign among the
    // account buttons.
    vv::network::setMode(vv::NetworkMode::Off);
    load();
    runSeconds(1.5);
    clearOfEachOther({"OpenAdverts", "Builder", "Community", "RankingButton", "ProfileButton", "NoConnection"});
    // The mode is not held by the fixture and TearDown does not reset it, so it is put back here
    // for the tests that follow.
    vv::network::setMode(vv::NetworkMode::Auto);
}

} // namespace
} // namespace velvane::content
