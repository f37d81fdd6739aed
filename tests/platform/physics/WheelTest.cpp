/*
 * Drives the shared test cart over static boxes and checks its suspension, motor, brakes and
 * flight. The tests first let the cart settle on its springs, because the later readings of
 * height, speed and position are compared with that resting state. The final test covers a wheel
 * that has no body to act on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "TestCart.h"
#include "platform/core/Log.h"
#include "platform/physics/WheelCollider.h"

using namespace vv;

namespace {

class WheelTest : public test::PhysicsFixture {
protected:
    test::TestCart makeCar(Vector3 position) { return test::makeCart(engine, position); }
};

TEST_F(WheelTest, CarAcceleratesClimbsARampAndFliesOffItsEnd) {
    // Covers x -20 to 10 with its top at y 0, so it ends where the ramp begins.
    staticBox("flat", {-5, -0.5f, 0}, {30, 1, 6});
    // A 15° ramp from x = 10 to about x = 17.7, its top end 2 m up, with nothing beyond.
    const float a = 15 * mathf::kDeg2Rad;
    // The centre lies half the length up the slope and half the thickness below the surface, which
    // puts the lower edge of the ramp's top exactly at (10, 0), flush with the flat.
    staticBox("ramp", {10 + 4 * std::cos(a) + 0.25f * std::sin(a), 4 * std::sin(a) - 0.25f * std::cos(a), 0}, {8, 0.5f, 6},
              Quaternion::euler(0, 0, 15));
    staticBox("far floor", {60, -30, 0}, {100, 1, 6});
    test::TestCart car = makeCar({-5, 0.6f, 0});

    runSeconds(1);
    EXPECT_TRUE(car.allGrounded());
    EXPECT_LT(car.body->velocity().length(), 0.1f) << "settled on its springs";
    const float restHeight = car.body->transform().position().y;
    EXPECT_NEAR(restHeight, 0.5f, 0.05f) << "the wheels rest near the middle of their travel";
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
    EXPECT_EQ(&hit.collider->gameObject(), engine.find("flat"));
    // The weight of 200 * 9.81 = 1962 N is shared by four wheels, about 490 N each.
    EXPECT_NEAR(hit.force, 200 * 9.81f / 4, 30.0f);

    car.setMotor(100);
    runSeconds(1);
    const float speed = car.body->velocity().x;
    EXPECT_GT(speed, 4.0f);
    EXPECT_GT(car.wheels[0]->rpm(), 0.0f);
    EXPECT_NEAR(car.body->transform().position().z, 0.0f, 1e-5f);

    bool groundedOnRamp = false, airborneAfter = false;
    // Allows up to 5 s but stops at the first airborne frame, so the pose below is read in flight.
    for (int frame = 0; frame < 300 && !airborneAfter; ++frame) {
        engine.runFrame(1.0 / 60.0);
        const float x = car.body->transform().position().x;
        // The wheels sit 0.7 ahead of and behind the centre, so in this range all of them are over
        // the ramp.
        if (x > 12 && x < 15 && car.allGrounded()) groundedOnRamp = true;
        // Past x = 19 the rear wheels have also cleared the ramp's end near 17.7.
        if (x > 19 && car.airborne()) airborneAfter = true;
    }
    EXPECT_TRUE(groundedOnRamp);
    EXPECT_TRUE(airborneAfter);

    Vector3 pose;
    Quaternion turn;
    car.wheels[0]->getWorldPose(pose, turn);
    const Vector3 top = car.wheels[0]->transform().position();
    // The distance from the wheel's object to the wheel itself equals the suspension distance of
    // 0.2 set in makeCart.
    EXPECT_NEAR(distance(pose, top), 0.2f, 1e-3f) << "hangs fully extended in the air";
}

TEST_F(WheelTest, BrakeHoldsTheCartOnASlope) {
    // The turn of +8 degrees about z raises the +x side, so downhill is towards -x.
    staticBox("slope", {0, 0, 0}, {40, 1, 6}, Quaternion::euler(0, 0, 8));
    test::TestCart car = makeCar({0, 1.4f, 0});
    for (WheelCollider* w : car.wheels) w->setBrakeTorque(2000);
    runSeconds(2);
    // Taken after 2 s so that the drop onto the slope and the settling do not count as creeping.
    const float x = car.body->transform().position().x;
    runSeconds(2);
    EXPECT_TRUE(car.allGrounded());
    EXPECT_NEAR(car.body->transform().position().x, x, 0.02f);
    for (WheelCollider* w : car.wheels) w->setBrakeTorque(0);
    runSeconds(2);
    EXPECT_LT(car.body->transform().position().x, x - 1.0f) << "rolls down once released";
}

TEST_F(WheelTest, WheelWithoutBodyIsLoggedAndInert) {
    // Starts capturing before the wheel exists, so the message is caught whether it comes on
    // adding the component or on stepping.
    LogCapture log;
    GameObject& loose = engine.createObject("loose");
    WheelCollider& wheel = loose.addComponent<WheelCollider>();
    runSeconds(0.1);
    EXPECT_TRUE(log.contains("has no Rigidbody above it"));
    EXPECT_FALSE(wheel.isGrounded());
}

} // namespace
