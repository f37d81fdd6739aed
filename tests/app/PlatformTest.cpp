#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "app/ScriptActions.h"
#include "platform/core/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/particles/ParticleSystem.h"
#include "tests/support/StillParticles.h"

namespace velvane::app {

using namespace vv;

namespace {

struct PressLog : Behaviour<PressLog> {
    std::vector<std::string> events;
    void onPointerDown(const PointerEvent&) override { events.push_back("down"); }
    void onPointerEnter(const PointerEvent&) override { events.push_back("enter"); }
};

// The services of a headless run on a 320x240 screen, with the sound device's dummy driver.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto created = Platform::create(engine, {true, 320, 240});
        ASSERT_TRUE(created) << created.reason();
        platform = std::move(created).value();
    }
    void TearDown() override { engine.shutdown(); }

    // Still particles that fall under the whole gravity.
    static ParticleSystem& fallingParticles(GameObject& object) {
        ParticleSystem& ps = vv::testing::addStillParticles(object);
        ps.main.gravityModifier = 1;
        return ps;
    }

    Engine engine;
    std::unique_ptr<Platform> platform;
};

// A press on the screen reaches the scene object whose collider is under it, through the
// main camera, as soon as something there listens for it.
TEST_F(PlatformTest, APressReachesTheColliderUnderItOnceItListens) {
    GameObject& eye = engine.createObject("eye");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    GameObject& crate = engine.createObject("crate");
    crate.transform().setPosition({0, 0, 10});
    crate.addComponent<BoxCollider>().setSize({4, 4, 4});

    ScriptActions& actions = platform->actions();
    const Vector2 centre = actions.screenSize() * 0.5f;
    actions.pointerDown(centre);
    engine.runFrame(1.0 / 60.0);
    actions.pointerUp(centre);
    engine.runFrame(1.0 / 60.0);

    PressLog& log = crate.addComponent<PressLog>();
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter"})) << "the resting pointer is over it now";
    actions.pointerDown(centre);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "down"}));

    actions.pointerUp(centre);
    actions.pointerMove({1, 1});
    engine.runFrame(1.0 / 60.0);
    actions.pointerDown({1, 1});
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(log.events.back(), "down") << "a press beside it does not reach it";
    EXPECT_EQ(log.events.size(), 2u);
}

// A press on a collider reaches the nearest object at or above it that listens; a collider
// that is part of a body counts from the body's object.
TEST_F(PlatformTest, APressOnAChildColliderReachesTheNearestListeningAncestor) {
    GameObject& eye = engine.createObject("eye");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    GameObject& piece = engine.createObject("piece");
    GameObject& holder = engine.createObject("holder", &piece);
    GameObject& surface = engine.createObject("surface", &holder);
    surface.transform().setPosition({0, 0, 10});
    surface.addComponent<BoxCollider>().setSize({4, 4, 4});
    PressLog& pieceLog = piece.addComponent<PressLog>();

    ScriptActions& actions = platform->actions();
    const Vector2 centre = actions.screenSize() * 0.5f;
    const auto press = [&] {
        actions.pointerDown(centre);
        engine.runFrame(1.0 / 60.0);
        actions.pointerUp(centre);
        engine.runFrame(1.0 / 60.0);
    };
    press();
    EXPECT_EQ(pieceLog.events, (std::vector<std::string>{"enter", "down"})) << "two levels up";

    PressLog& holderLog = holder.addComponent<PressLog>();
    press();
    EXPECT_EQ(holderLog.events.back(), "down") << "the nearer listener takes it";
    EXPECT_EQ(pieceLog.events.size(), 2u) << "the piece hears no more presses";

    // A body on the holder makes it the target, as before; its listener stays the nearest.
    holder.addComponent<Rigidbody>().setIsKinematic(true);
    PressLog& surfaceLog = surface.addComponent<PressLog>();
    press();
    EXPECT_TRUE(surfaceLog.events.empty()) << "the body's object, not the collider's, is pressed";
    EXPECT_EQ(holderLog.events.back(), "down");
}

// Particles set to collide with the world land on the colliders of the scene and stay on them.
TEST_F(PlatformTest, ParticlesCollidingWithTheWorldLandOnItsColliders) {
    GameObject& floor = engine.createObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({10, 1, 10});
    GameObject& fx = engine.createObject("fx");
    fx.transform().setPosition({0, 2, 0});
    ParticleSystem& ps = fallingParticles(fx);
    ps.main.startSize = 0.2f;
    ps.collision.enabled = true;
    ps.collision.type = ParticleCollisionType::World;
    ps.collision.bounce = 0;
    ps.emit(1);
    engine.runFrames(120, 1.0 / 60.0);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].position.y, 0.0f, 0.15f) << "resting on the floor's top";
}

// Particles fall under the physics world's gravity as it is now, also after it changed.
TEST_F(PlatformTest, ParticlesFollowALaterGravityChange) {
    GameObject& fx = engine.createObject("fx");
    ParticleSystem& ps = fallingParticles(fx);
    Physics::setGravity({2, 0, 0});
    ps.emit(1);
    ps.simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].velocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, 0.0f, 1e-4f);
}

} // namespace
} // namespace velvane::app
