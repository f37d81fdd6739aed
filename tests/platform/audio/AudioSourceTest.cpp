/*
 * Checks when a source counts as playing, by starting generated tones and stepping the engine in
 * frames of 1/60 s. The parameterised tests run once with the null system and once with the device
 * one, so both must give the same timing; a last test has no audio system at all. The system is
 * created and added to the engine before a source is made, and removed before it is destroyed.
 * Listener volume is static state that outlives a test, so it is put back to 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

std::shared_ptr<AudioClip> tone(float seconds, int rate = 22050) {
    std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    // A square wave whose sign flips every 20 samples, about 551 Hz at the default rate.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0.3f : -0.3f;
    return AudioClip::generate("tone", samples, rate);
}

class AudioSourceTest : public ::testing::TestWithParam<AudioMode> {
protected:
    void SetUp() override {
        // Machines without a sound card still get a real mixer device this way.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Comes after setenv, since SDL reads the variable when it opens audio; the 0 given to
        // setenv keeps a driver the user has already chosen.
        audio = AudioSystem::create(GetParam());
        engine.addSystem(*audio);
        AudioListener::setVolume(1);
    }
    // Members are destroyed in reverse order, audio before engine, so without this the engine
    // would outlive a system it still has registered.
    void TearDown() override { engine.removeSystem(*audio); }

    AudioSource& makeSource() {
        auto& s = engine.createObject("speaker").addComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    // Frames of 1/60 s.
    void frames(int n) { engine.runFrames(n); }

    Engine engine;
    std::unique_ptr<AudioSystem> audio;
};

TEST_P(AudioSourceTest, PlaysForItsClipsLengthThenStops) {
    EXPECT_EQ(audio->mode(), GetParam());
    AudioSource& s = makeSource();
    s.clip = tone(0.5f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    frames(27); // 0.45 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.45f, 1e-3f);
    frames(6); // 0.55 s
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_P(AudioSourceTest, TimingFollowsUnscaledTimeAndPitch) {
    // Scaled time stands still, so the end can only be reached through unscaled time.
    engine.setTimeScale(0);
    AudioSource& s = makeSource();
    s.clip = tone(0.5f);
    s.pitch = 2;
    s.play();
    frames(14); // 0.233 s of a clip that lasts 0.25 s at double speed
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceTest, OneShotsLoopsPauseAndStop) {
    AudioSource& s = makeSource();
    s.playOneShot(tone(0.2f), 0.5f);
    s.playOneShot(tone(0.4f));
    frames(18); // 0.3 s: the short one is over, the long one plays
    EXPECT_TRUE(s.isPlaying());
    // 0.45 s in all, past the longer one-shot.
    frames(9);
    EXPECT_FALSE(s.isPlaying());

    s.clip = tone(0.1f);
    s.loop = true;
    s.play();
    // 2 s is twenty passes of the 0.1 s clip.
    frames(120);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    s.loop = false;
    s.clip = tone(0.5f);
    s.play();
    frames(12);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    frames(60); // paused time does not count
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    frames(15); // 0.2 + 0.25 s played
    EXPECT_TRUE(s.isPlaying());
    // 20 frames after the pause plus 12 before it make 0.533 s, past the 0.5 s length.
    frames(5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceTest, DisabledSourcesStopAndPlayOnAwakeRestarts) {
    // Built without makeSource, because this test needs playOnAwake left on.
    GameObject& o = engine.createObject("music");
    auto& s = o.addComponent<AudioSource>();
    s.clip = tone(1);
    EXPECT_FALSE(s.isPlaying()); // no clip when it was enabled
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying()); // a disabled source stays silent
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying()); // played on enable
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    frames(30);
    EXPECT_TRUE(s.isPlaying());
}

TEST_P(AudioSourceTest, MissingFileLogsItsNameAndPlaysSilence) {
    LogCapture capture;
    AudioSource& s = makeSource();
    s.clip = AudioClip::load("/nonexistent/sounds/coin.ogg");
    EXPECT_TRUE(capture.contains("/nonexistent/sounds/coin.ogg"));
    s.play();
    s.playOneShot(s.clip);
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceTest, ListenerVolumeAndMuteKeepTiming) {
    AudioListener::setVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::setVolume(0);
    AudioSource& s = makeSource();
    s.clip = tone(0.5f);
    s.mute = true;
    s.play();
    frames(10);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::setVolume(1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceTest, ::testing::Values(AudioMode::Null, AudioMode::Device),
                         [](const auto& info) { return info.param == AudioMode::Null ? "Null" : "Device"; });

TEST(AudioSourceWithoutSystem, TimesItsClipSilently) {
    Engine engine;
    auto& s = engine.createObject("speaker").addComponent<AudioSource>();
    s.clip = tone(0.25f);
    s.play();
    // 0.2 s here and 0.267 s after the next step lie on either side of the 0.25 s length.
    engine.runFrames(12);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(4);
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
