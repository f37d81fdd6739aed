// Rain in the builder's own world: it falls before the builder's camera, stops on the level's
// modules and splashes at their surface, on real physics rays.
#include <gtest/gtest.h>

#include <cmath>

#include "content/scenery/Weathers.h"
#include "content/scenes/BuilderScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/storage/Folders.h"
#include "tests/support/TempStores.h"

namespace velvane::content {
namespace {

// Climbs from the hit object itself through its parents and accepts only a node named "Level" that
// is a root. A nested object of that name is passed over and the climb goes on; a null start gives
// false.
bool underLevel(const vv::GameObject* o) {
    for (; o; o = o->parent())
        if (o->name() == "Level" && !o->parent()) return true;
    return false;
}

class TrackWeatherTest : public ::testing::Test {
protected:
    void SetUp() override {
        vv::Folders::setPersistentDataPath(stores.folder() / "data");
        engine.registerScene("Builder", buildBuilderScene);
        // The game's answer to a colliding particle: a ray along its move.
        vv::ParticleSystem::setWorldCollider([](const vv::ParticleWorldQuery& q, vv::ParticleWorldHit& h) {
            const vv::Vector3 move = q.to - q.from;
            vv::RaycastHit hit;
            // The length test runs first, so a particle that has not moved never reaches the ray
            // or the division by the move's length below.
            if (!(move.length() > 0) ||
                !vv::Physics::raycast(vv::Ray::make(q.from, move), hit, move.length() + q.radius, q.layerMask, false))
                return false;
            h.point = hit.point;
            h.normal = hit.normal;
            // The ray reaches one radius past the move, so the radius comes off again to give
            // where the particle's centre stops. With a move of 2, a radius of 0.1 and a hit at
            // 1.1 the fraction is 0.5; a start already within a radius of the surface gives 0, not
            // a negative value.
            h.fraction = std::max(0.0f, hit.distance - q.radius) / move.length();
            h.collider = hit.collider;
            return true;
        });
        vv::ParticleSystem::setGravitySource([] { return vv::Physics::gravity(); });
    }
    void TearDown() override {
        // The run weather and the data path are set through static calls and outlive the fixture,
        // so both are put back for the next test.
        scenery::setRunWeather({});
        engine.shutdown();
        vv::Folders::setPersistentDataPath({});
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
};

TEST_F(TrackWeatherTest, RainInTheBuilderSplashesAtTheTracksSurface) {
    scenery::setRunWeather("rain");
    ASSERT_TRUE(engine.loadSceneNow("Builder"));
    // 180 frames of a sixtieth are three seconds, time for drops to fall and leave splashes
    // behind.
    engine.runFrames(180, 1.0 / 60);
    vv::GameObject* splash = engine.find("Track Weather/Rain/Rain Splash");
    ASSERT_NE(splash, nullptr);
    // Each splash still lies within its short flight of a module's top right below it.
    int onTrack = 0;
    for (const vv::Particle& p : splash->getComponent<vv::ParticleSystem>()->particles()) {
        vv::RaycastHit hit;
        // The probe starts 1 m above the splash and is 3 m long, so it finds a surface from 1 m
        // above to 2 m below, even when the splash lies slightly under it.
        if (!vv::Physics::raycast(vv::Ray::make(p.position + vv::Vector3{0, 1, 0}, {0, -1, 0}), hit, 3, vv::Physics::kAllLayers,
                                  false))
            continue;
        if (underLevel(&hit.gameObject()) && std::abs(hit.point.y - p.position.y) < 0.6f) ++onTrack;
    }
    // Ten splashes on the level are enough, since others may land elsewhere; a failure prints how
    // many there were in all.
    EXPECT_GE(onTrack, 10) << splash->getComponent<vv::ParticleSystem>()->particleCount();
}

TEST_F(TrackWeatherTest, ADryDayPutsNoWeatherInTheBuildersWorld) {
    scenery::setRunWeather("clear");
    ASSERT_TRUE(engine.loadSceneNow("Builder"));
    engine.runFrames(2, 1.0 / 60);
    EXPECT_EQ(engine.find("Track Weather"), nullptr);
}

} // namespace
} // namespace velvane::content
