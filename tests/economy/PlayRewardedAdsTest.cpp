// The reward kinds and who gets paid, on the real advert service and the real store.
#include "economy/PlayRewardedAds.h"

#include <gtest/gtest.h>

#include "common/Profile.h"
#include "economy/AdsInGame.h"
#include "economy/AdsTimer.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/detail/AdvertOverlay.h"
#include "tests/support/TempStores.h"

namespace velvane::economy {
namespace {

using common::Profile;
namespace keys = common::keys;

// Runs the reward components in a small menu scene and compares the stored profile before and
// after a video. Each test asks a component for a video, lets the overlay run, closes it, and then
// reads coins, hearts, level and cool-down from the store. The clock follows engine time, so
// running frames also moves the date and time the code sees. A reward may reload the scene, and
// the builder then replaces the component pointers the tests use.
class PlayRewardedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vv::clock::setSource({2027, 2, 1, 9, 0, 0}, [this] { return engine.time().realtimeSinceStartup; });
        // The builder runs on every load of the scene, so builds counts the loads and the three
        // pointers refer to the components of the latest one.
        engine.registerScene("Menu", [this](vv::Scene& scene) {
            ++builds;
            vv::GameObject& o = scene.createObject("Ads");
            ads = &o.addComponent<PlayRewardedAds>();
            ads->gameId = "123";
            ads->LevelsScene = false;
            timer = &o.addComponent<AdsTimer>();
            inGame = &o.addComponent<AdsInGame>();
        });
        engine.loadSceneNow("Menu");
        engine.runFrames(70); // loaded after 1 s
    }
    // The clock source captures this fixture and reads its engine, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { vv::clock::reset(); }

    // Shows the video asked for and closes it after `seconds`.
    void watch(double seconds) {
        vv::GameObject* overlay = engine.find(vv::RewardedAds::kOverlayName);
        // A fatal assertion here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(overlay, nullptr);
        engine.runFrames(static_cast<int>(seconds * 60));
        overlay->getComponent<vv::detail::AdvertOverlay>()->Close();
        // Callers check the profile and the build count right after this, so both the payment and
        // a possible reload have to be done within these frames.
        engine.runFrames(2);
    }

    // Members are destroyed in reverse order, so the stores and the log capture outlive the engine
    // and its components.
    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    int builds = 0;
    PlayRewardedAds* ads = nullptr;
    AdsTimer* timer = nullptr;
    AdsInGame* inGame = nullptr;
};

// The profile expected after one video of this kind, and whether the scene is built again.
struct Kind {
    int kind;
    int coins, hearts, curLevel;
    bool reloads;
};

TEST_F(PlayRewardedAdsTest, AFinishedVideoPaysItsKindAndStartsTheCoolDown) {
    // The start is 1000 coins, 5 hearts and level 4. Kind 1 adds 150 coins, kinds 2, 3 and 4 add
    // 5, 30 and 10 hearts, and kind 5 moves to level 5. Kinds 0 and 6 lie outside the paid ones
    // and change none of these.
    const Kind kinds[] = {{1, 1150, 5, 4, false}, {2, 1000, 10, 4, false}, {3, 1000, 35, 4, false},
                          {4, 1000, 15, 4, true},  {5, 1000, 5, 5, true},    {0, 1000, 5, 4, false},
                          {6, 1000, 5, 4, false}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The rounds share one store, so each has to begin from the same values, whatever the kind
        // before it paid.
        Profile::set(keys::coins, 1000);
        Profile::set(keys::hearts, 5);
        Profile::set(keys::curLevel, 4);
        Profile::setLevelScore(4, 900);
        Profile::setLevelStars(4, 0);
        // Without this the cool-down stored by the previous round would satisfy the check for this
        // one.
        vv::Prefs::deleteKey("NextAdReadyOn");
        const int buildsBefore = builds;
        ads->ShowRewardedVideo(k.kind);
        watch(15.1);
        EXPECT_EQ(Profile::coins(), k.coins);
        EXPECT_EQ(Profile::hearts(), k.hearts);
        EXPECT_EQ(Profile::curLevel(), k.curLevel);
        EXPECT_EQ(builds - buildsBefore, k.reloads ? 1 : 0);
        // Skipping level 4 overwrites its score of 900 with 0 and gives it one star; the other
        // kinds leave both alone.
        EXPECT_EQ(Profile::levelScore(4), k.kind == 5 ? 0 : 900);
        EXPECT_EQ(Profile::levelStars(4), k.kind == 5 ? 1 : 0);
        EXPECT_TRUE(Profile::nextAdReadyOn()) << "every kind starts the cool-down";
        EXPECT_EQ(log.contains("REWARD NOT RECEIVED, RewardIndxSelected = null"), k.kind == 0 || k.kind == 6);
        log.clear();
        // Gives the next advert time to load before the following round asks for it.
        engine.runFrames(70);
    }
}

TEST_F(PlayRewardedAdsTest, ASkipWithEveryLevelOpenPaysNothing) {
    Profile::set(keys::curLevel, 30);
    ads->ShowRewardedVideo(5);
    watch(15.1);
    EXPECT_EQ(Profile::curLevel(), 30);
    EXPECT_FALSE(vv::Prefs::hasKey(keys::levelScoreKey(30)));
    // The single build is the one from SetUp, so the refused skip does not reload the scene
    // either.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(log.contains("no level to skip at cur_level 30; nothing is paid"));
}

TEST_F(PlayRewardedAdsTest, OnlyTheComponentThatAskedIsPaid) {
    Profile::set(keys::hearts, 5);
    inGame->ShowRewardedVideo();
    watch(15.1);
    // AdsInGame pays 3 hearts, 5 + 3 = 8, and leaves the cool-down of PlayRewardedAds untouched.
    EXPECT_EQ(Profile::hearts(), 8);
    EXPECT_TRUE(log.contains("INVOKED THIS HEARTS"));
    EXPECT_FALSE(Profile::nextAdReadyOn());
    EXPECT_FALSE(log.contains("RewardIndxSelected"));

    engine.runFrames(70);
    ads->ShowRewardedVideo(4);
    watch(15.1);
    // 8 + 10 = 18; had AdsInGame answered this video as well, the total would be 21.
    EXPECT_EQ(Profile::hearts(), 18) << "10 of kind 4, none of AdsInGame";
    EXPECT_EQ(log.count("INVOKED THIS HEARTS"), 1);
}

TEST_F(PlayRewardedAdsTest, AVideoClosedEarlyOrNotReadyPaysNothing) {
    ads->ShowRewardedVideo(1);
    // Three seconds is short of the 15.1 the paying tests wait, so closing now counts as a skip.
    watch(3);
    EXPECT_TRUE(log.contains("The ad did not finish due to SKIP"));
    ads->ShowRewardedVideo(1); // loading again
    EXPECT_TRUE(log.contains("sorry ad not ready yet, try later"));
    // The key is absent altogether, so the refusal does not even write an unchanged amount.
    EXPECT_FALSE(vv::Prefs::hasKey("coins"));
    EXPECT_FALSE(Profile::nextAdReadyOn());
    EXPECT_EQ(engine.time().timeScale, 1) << "the game runs again";
}

} // namespace
} // namespace velvane::economy
