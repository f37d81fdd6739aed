// Day or night for a 3D scene from the local hour at its start.
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "scenery/TimeSkybox.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Sets the local clock to a chosen time, starts a TimeSkybox in a scene for one frame and looks at
// which skybox and objects it left on. The clock and the render settings are global and outlive
// the engine, so both tests reset them at the end; otherwise later tests would see this hour and
// sky.
TEST_F(SceneryTest, TimeSkyboxShowsDayFromSixToBeforeEighteen) {
    struct Case {
        int hour, minute;
        bool day;
    };
    const auto day = vv::SkyboxMaterial::day(), night = vv::SkyboxMaterial::night();
    // The day includes 6:00 and excludes 18:00, so the minutes on both sides of each limit are
    // listed.
    for (const Case c : {Case{5, 59, false}, Case{6, 0, true}, Case{17, 59, true}, Case{18, 0, false}, Case{0, 0, false},
                         Case{23, 59, false}, Case{12, 0, true}}) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        vv::clock::setSource({2024, 2, 29, c.hour, c.minute, 30}, [] { return 0.0; });
        // Cleared so that the material expected below can't be a leftover from the round before.
        vv::RenderSettings::skybox.reset();
        vv::GameObject& clouds = engine.createObject("Clouds");
        vv::GameObject& stars = engine.createObject("Stars");
        vv::GameObject& root = engine.createObject("TimeSkybox");
        auto& sky = root.addComponent<TimeSkybox>();
        sky.SkyboxDay = day;
        sky.SkyboxNight = night;
        sky.clouds = {clouds};
        sky.stars = {stars};
        frames(1);
        EXPECT_EQ(vv::RenderSettings::skybox, c.day ? day : night);
        EXPECT_EQ(clouds.activeSelf(), c.day);
        EXPECT_EQ(stars.activeSelf(), !c.day);
        // Removed each round, so one round's component and objects don't stay in the scene of the
        // next.
        for (vv::GameObject* o : {&clouds, &stars, &root}) engine.destroyImmediate(*o);
    }
    vv::clock::reset();
    vv::RenderSettings::reset();
}

TEST_F(SceneryTest, TimeSkyboxWithoutASkyboxLeavesTheScenesSky) {
    vv::clock::setSource({2024, 1, 1, 23, 0, 0}, [] { return 0.0; });
    // At 23:00 the night sky would be due. A day material is put in first, so writing the unset
    // night material over it would show.
    const auto before = vv::SkyboxMaterial::day();
    vv::RenderSettings::skybox = before;
    engine.createObject("TimeSkybox").addComponent<TimeSkybox>();
    frames(1);
    EXPECT_EQ(vv::RenderSettings::skybox, before);
    vv::clock::reset();
    vv::RenderSettings::reset();
}

} // namespace
} // namespace velvane::scenery
