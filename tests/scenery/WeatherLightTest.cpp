// The weather's light on the sky: overcast under the weather, bright while a bolt is alive.
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"
#include "scenery/WeatherLight.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Follows the sky's colour through one flash: WeatherLight tints the background with overcast
// while no bolt particle is alive and with flash while one is. It reads the bolt from the weather
// and its colour ends up on the sky's renderer, so it is given both.
TEST_F(SceneryTest, TheSkyIsOvercastAndLitByABolt) {
    auto& sky = engine.createObject("Sky").addComponent<TimeandSky>();
    sky.spawnBackground = true;
    sky.backgroundShades = {{12, 0, {}}};
    auto& weather = engine.createObject("Weather").addComponent<WeatherController>();
    weather.timeAndSkyScript = sky;
    vv::GameObject& bolt = engine.templates().createObject("Bolt");
    auto& flashes = bolt.addComponent<vv::ParticleSystem>();
    // With a rate of 0 here and a frequency of 0 below, the particle emitted by hand is the one
    // that lights the sky.
    flashes.emission.rateOverTime = 0;
    flashes.main.startLifetime = 0.2f;
    weather.myLightening.myLighteningTemplate = bolt;
    auto& light = sky.gameObject().addComponent<WeatherLight>();
    light.sky = sky;
    light.weather = weather;
    light.overcast = {0.6f, 0.62f, 0.66f, 1};
    light.flash = {1, 1, 1, 1};
    frames(2);
    EXPECT_EQ(sky.myRenderer->color, light.overcast);
    weather.ChangeLightening(true, 0, false);
    frames(1);
    ASSERT_TRUE(weather.myLightening.currentLightening);
    weather.myLightening.currentLightening->getComponent<vv::ParticleSystem>()->emit(1);
    frames(1);
    EXPECT_EQ(sky.myRenderer->color, light.flash);
    // Long enough for the particle's 0.2 seconds to run out.
    frames(30);
    EXPECT_EQ(sky.myRenderer->color, light.overcast) << "the bolt has gone";
}

} // namespace
} // namespace velvane::scenery
