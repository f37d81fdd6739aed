// The weather heard: rain loops only where it rains, thunder follows a bolt within a second
// and a half, once, and both go through the listener.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenery/WeatherSounds.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/WeatherController.h"

namespace velvane::content::scenery {
namespace {

class WeatherSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = vv::AudioSystem::create(vv::AudioMode::Null);
        engine.addSystem(*audio);
        vv::AudioListener::setVolume(1);
    }
    void TearDown() override { engine.removeSystem(*audio); }

    WeatherSounds& sounds(float rainVolume) {
        vv::GameObject& o = engine.createObject("Weather");
        weather = &o.addComponent<velvane::scenery::WeatherController>();
        auto& s = o.addComponent<WeatherSounds>();
        s.weather = *weather;
        s.rainVolume = rainVolume;
        engine.runFrames(1);
        return s;
    }
    vv::AudioSource& source(WeatherSounds& s) { return *s.gameObject().getComponent<vv::AudioSource>(); }

    vv::Engine engine;
    std::unique_ptr<vv::AudioSystem> audio;
    velvane::scenery::WeatherController* weather = nullptr;
};

TEST_F(WeatherSoundsTest, RainLoopsAtItsVolumeAndADryWeatherIsQuiet) {
    WeatherSounds& wet = sounds(0.6f);
    EXPECT_TRUE(source(wet).isPlaying());
    EXPECT_TRUE(source(wet).loop);
    EXPECT_FLOAT_EQ(source(wet).volume, 0.6f);
    engine.runFrames(60 * 5); // longer than the clip
    EXPECT_TRUE(source(wet).isPlaying());
    EXPECT_FALSE(source(sounds(0)).isPlaying());
}

TEST_F(WeatherSoundsTest, ThunderRollsOnceAMomentAfterABolt) {
    WeatherSounds& s = sounds(0);
    vv::GameObject& bolt = engine.createObject("Lightning");
    auto& p = bolt.addComponent<vv::ParticleSystem>();
    p.main.playOnAwake = false;
    p.main.startLifetime = 0.25f;
    weather->setEnabled(false); // the bolt here is the test's, not the controller's to clear
    weather->myLightening.currentLightening = bolt;
    engine.runFrames(10);
    EXPECT_FALSE(source(s).isPlaying()) << "no bolt yet";
    p.emit(5);
    engine.runFrames(1);
    EXPECT_FALSE(source(s).isPlaying()) << "light comes first";
    engine.runFrames(90); // 1.5 s
    EXPECT_TRUE(source(s).isPlaying());
    engine.runFrames(60 * 4); // the roll is over and the bolt long gone: no second one
    EXPECT_FALSE(source(s).isPlaying());
}

} // namespace
} // namespace velvane::content::scenery
