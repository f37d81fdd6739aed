// The desktop advert service's own rules: the game id, the one placement, loading in real
// time, the paused and muted game under the video, and the result by when it is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/detail/AdvertOverlay.h"

namespace vv {
namespace {

// Turns each callback into one line of text, so that a whole run, order included, compares as a
// single list. The reason of an error is left out.
struct Recorder : AdvertListener {
    std::vector<std::string> heard;
    void onAdvertReady(const std::string& p) override { heard.push_back("ready " + p); }
    void onAdvertError(const std::string& p, const std::string&) override { heard.push_back("error " + p); }
    void onAdvertStarted(const std::string& p) override { heard.push_back("started " + p); }
    void onAdvertFinished(const std::string& p, AdvertResult r) override {
        heard.push_back("finished " + p + (r == AdvertResult::Finished ? " finished" : r == AdvertResult::Skipped ? " skipped" : " failed"));
    }
};

class RewardedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clear();
        RewardedAds::addListener(recorder);
    }
    // The service is static and would keep calling the recorder after the fixture is gone, so it
    // is removed here, while it still exists.
    void TearDown() override {
        RewardedAds::removeListener(recorder);
        Settings::clear();
    }
    // Needs a video on screen, since the overlay is looked up and used without a check. The tests
    // run one more frame before they look at the effect.
    void close() { engine.find(RewardedAds::kOverlayName)->getComponent<detail::AdvertOverlay>()->Close(); }

    Engine engine;
    LogCapture log;
    Recorder recorder;
};

TEST_F(RewardedAdsTest, AGameIdOfDigitsOnlyStartsTheService) {
    RewardedAds::initialize("12a4", false);
    EXPECT_FALSE(RewardedAds::isInitialized());
    EXPECT_TRUE(log.contains("the game id '12a4' is not decimal digits; adverts stay off"));
    // An error of the service itself belongs to no placement, so the name after "error " is empty.
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"error "});
    RewardedAds::initialize("1234", false);
    EXPECT_TRUE(RewardedAds::isInitialized());
}

TEST_F(RewardedAdsTest, TheVideoLoadsPausesMutesAndEndsByItsClosing) {
    Settings::parse("ads.load_seconds = 2\nads.video_seconds = 4\n", "ads.conf");
    AudioListener::setVolume(0.8f);
    RewardedAds::initialize("1234", false);
    // At 60 frames a second 110 frames are about 1.83 s, still short of the 2 s, and 20 more make
    // about 2.17 s.
    engine.runFrames(110);
    EXPECT_FALSE(RewardedAds::isReady("rewardedVideo")) << "2 s of real time to load";
    engine.runFrames(20);
    EXPECT_TRUE(RewardedAds::isReady("rewardedVideo"));
    EXPECT_FALSE(RewardedAds::isReady("interstitial"));
    RewardedAds::show("interstitial");

    RewardedAds::show("rewardedVideo");
    // Game time stands still under the video, so its length can only be counted in real time.
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_EQ(AudioListener::volume(), 0);
    // About 1 s of a 4 s video, so closing now counts as skipped.
    engine.runFrames(60);
    close();
    engine.runFrames(1);
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    // The next video starts loading by itself after the close and needs its 2 s again.
    engine.runFrames(130);
    RewardedAds::show("rewardedVideo");
    // About 4.17 s, past the end of the video. The overlay stays until it is closed, and only then
    // is the result reported.
    engine.runFrames(250);
    close();
    engine.runFrames(1);
    const std::vector<std::string> expected{"ready rewardedVideo", "error interstitial", "started rewardedVideo",
                                            "finished rewardedVideo skipped", "ready rewardedVideo",
                                            "started rewardedVideo", "finished rewardedVideo finished"};
    EXPECT_EQ(recorder.heard, expected);
}

TEST_F(RewardedAdsTest, AnUnknownFaultIsNamedAndIgnored) {
    // The message lists the accepted words; any other leaves the service working as if no fault
    // were set.
    Settings::parse("ads.fail = sometimes\n", "ads.conf");
    RewardedAds::initialize("1", false);
    EXPECT_TRUE(RewardedAds::isInitialized());
    EXPECT_TRUE(log.contains("ads.fail = 'sometimes' is none of init, load, show, midway; ignored"));
}

} // namespace
} // namespace vv
