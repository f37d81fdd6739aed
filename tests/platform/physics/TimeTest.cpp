/*
 * Runs the same scene at normal speed and in slow motion and checks that the results agree when
 * compared by simulated time. The helpers build a fresh engine and world per run, set the time
 * scale and the fixed step together, and loop until the fixed clock reaches a target, however many
 * frames that takes. A last test checks that a time scale of zero takes no physics step at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "TestCart.h"
#include "platform/physics/SphereCollider.h"

using namespace vv;

namespace {

struct Sample {
    double time;
    Vector3 position;
};

// A ball thrown over a floor, landing and rolling, sampled every 0.2 s of simulated time.
std::vector<Sample> throwBall(float timeScale, float fixedStep) {
    Engine engine;
    PhysicsWorld physics(engine);
    engine.setTimeScale(timeScale);
    // The callers scale the step with time: 0.4 * 0.02 = 0.008. Both runs therefore take about the
    // same number of steps per frame, and slow motion needs more frames for the same simulated
    // time.
    engine.setFixedDeltaTime(fixedStep);
    GameObject& floor = engine.createObject("floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({100, 1, 10});
    GameObject& ball = engine.createObject("ball");
    ball.transform().setPosition({0, 3, 0});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    Rigidbody& rb = ball.addComponent<Rigidbody>();
    rb.setVelocity({4, 3, 0});

    std::vector<Sample> samples;
    double next = 0.2;
    // Ends just past 2.4, which leaves room for twelve samples at 0.2 spacing.
    while (engine.time().fixedTime < 2.41) {
        engine.runFrame(1.0 / 60.0);
        // The small tolerance keeps rounding in the clock from pushing a sample that is due now to
        // a later frame.
        if (engine.time().fixedTime + 1e-6 >= next) {
            samples.push_back({engine.time().fixedTime, ball.transform().position()});
            // Advances from the planned time and not from the actual one, so a late sample does
            // not delay those after it.
            next += 0.2;
        }
    }
    return samples;
}

TEST(PhysicsTime, SlowMotionFollowsTheSameTrajectoryInSimulatedTime) {
    const std::vector<Sample> normal = throwBall(1.0f, 0.02f);
    const std::vector<Sample> slow = throwBall(0.4f, 0.008f);
    ASSERT_EQ(normal.size(), slow.size());
    ASSERT_EQ(normal.size(), 12u);
    for (size_t i = 0; i < normal.size(); ++i) {
        SCOPED_TRACE(normal[i].time);
        // The two clocks move in different steps, so paired samples may lie up to about one normal
        // step of 0.02 apart.
        EXPECT_NEAR(slow[i].time, normal[i].time, 0.021);
        EXPECT_LT(distance(slow[i].position, normal[i].position), 0.12f);
    }
    // Free flight until it lands: the height follows the parabola of the simulated time.
    const float t = static_cast<float>(normal[0].time);
    // At t = 0.2 this gives 3 + 0.6 - 0.196 = 3.40, so the first sample is taken well before
    // landing.
    EXPECT_NEAR(normal[0].position.y, 3 + 3 * t - 0.5f * 9.81f * t * t, 0.05f);
    EXPECT_NEAR(normal[0].position.x, 4 * t, 0.01f);
}

// A cart under full motor torque on a track of 60 flat modules: how far it gets in 6 s of
// simulated time.
float driveCart(float timeScale, float fixedStep) {
    Engine engine;
    PhysicsWorld physics(engine);
    engine.setTimeScale(timeScale);
    engine.setFixedDeltaTime(fixedStep);
    for (int i = 0; i < 60; ++i) {
        GameObject& module = engine.createObject("module");
        // Modules 4 long at a spacing of 4 meet edge to edge from x -2 to 238, with their tops at
        // y 0. The wheels have to cross the seams smoothly.
        module.transform().setPosition({4.0f * static_cast<float>(i), -0.25f, 0});
        module.addComponent<BoxCollider>().setSize({4, 0.5f, 6});
    }
    test::TestCart cart = test::makeCart(engine, {0, 0.5f, 0}); // resting on its springs
    cart.setMotor(60);
    while (engine.time().fixedTime < 6.0 - 1e-4) engine.runFrame(1.0 / 60.0);
    return cart.body->transform().position().x;
}

TEST(PhysicsTime, SlowMotionDrivesTheCartAsFarInSimulatedTime) {
    const float normal = driveCart(1.0f, 0.02f);
    const float slow = driveCart(0.4f, 0.008f);
    EXPECT_GT(normal, 40.0f);
    // Allows a difference of 2 percent of the distance driven.
    EXPECT_NEAR(slow, normal, 0.02f * normal);
}

TEST(PhysicsTime, TimeScaleZeroStopsPhysics) {
    Engine engine;
    PhysicsWorld physics(engine);
    GameObject& ball = engine.createObject("ball");
    ball.transform().setPosition({0, 3, 0});
    ball.addComponent<SphereCollider>();
    ball.addComponent<Rigidbody>();
    engine.setTimeScale(0);
    engine.runFrames(60);
    // Zero steps, rather than many steps of no length.
    EXPECT_EQ(physics.stepCount(), 0);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 3.0f);
}

} // namespace
