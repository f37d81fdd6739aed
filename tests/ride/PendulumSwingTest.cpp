// The hammer's swing: a kinematic body turned about its local z by the physics clock alone.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "ride/PendulumSwing.h"

namespace velvane::ride {
namespace {

TEST(PendulumSwing, AngleIsAmplitudeTimesSineOfThePeriodsShare) {
    PendulumSwing swing;
    swing.amplitudeDegrees = 60;
    swing.periodSeconds = 2;
    swing.phase = 0.25f;
    const struct {
        double seconds;
        float degrees;
    } cases[] = {{0, 60}, {0.5, 0}, {1, -60}, {1.5, 0}, {2, 60}, {1.0 / 3.0, 30}};
    for (const auto& c : cases) EXPECT_NEAR(swing.angleAt(c.seconds), c.degrees, 1e-3f) << c.seconds;
}

// Frames of uneven length, as a desktop run has them: the swing follows the physics clock, so
// the hammer stands where the formula puts it whatever the frames were.
TEST(PendulumSwing, TurnsItsKinematicBodyFromItsRestByThePhysicsClock) {
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::GameObject& hammer = engine.createObject("Hammer");
    hammer.transform().setEulerAngles({0, 0, 10});
    auto& body = hammer.addComponent<vv::Rigidbody>();
    hammer.addComponent<vv::BoxCollider>().setSize({0.5f, 3, 0.5f});
    auto& swing = hammer.addComponent<PendulumSwing>();
    EXPECT_TRUE(body.isKinematic());

    const double frames[] = {1.0 / 60, 1.0 / 25, 1.0 / 90, 0.1, 1.0 / 60, 1.0 / 30, 0.07};
    for (int round = 0; round < 6; ++round) {
        for (double dt : frames) engine.runFrame(dt);
        const float expected = 10 + swing.angleAt(engine.time().fixedTime);
        const float z = hammer.transform().eulerAngles().z;
        EXPECT_NEAR(std::remainder(z - expected, 360.0f), 0, 0.05f) << "at " << engine.time().fixedTime << " s";
    }
    engine.shutdown();
}

} // namespace
} // namespace velvane::ride
