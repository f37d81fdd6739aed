// The cart controller on the real cart: boosting and braking by the screen's halves, the
// upgrade levels, stamina running out, and the brake in the air.
#include "tests/support/CartFixture.h"

#include "platform/physics/WheelCollider.h"
#include "platform/render/particles/ParticleSystem.h"

namespace velvane::ride {
namespace {

using DravoControllerTest = CartFixture;

// The first half second lets the cart settle with no finger down, so the flame is seen dark before
// the press. Pixel 1000 is in the right half, which boosts. The z check keeps the cart in its
// plane, and all four wheels must still touch the road after four seconds.
TEST_F(DravoControllerTest, BoostingDrivesAlongTheRoadInThePlaneWithTheFlameLit) {
    ground("road", 20, 300);
    makeCart();
    runSeconds(0.5);
    EXPECT_FALSE(cart.controller->particles->gameObject().activeSelf());
    press(1000);
    runSeconds(4);
    EXPECT_TRUE(cart.controller->isForce);
    EXPECT_TRUE(cart.controller->particles->gameObject().activeSelf());
    EXPECT_LT(cart.body->velocity().x, -8.0f) << "the road runs towards -x";
    EXPECT_NEAR(position().z, 0.0f, 1e-3f);
    EXPECT_EQ(groundedWheels(), 4);
    lift(1000);
    runSeconds(0.1);
    EXPECT_FALSE(cart.controller->isForce);
    EXPECT_FALSE(cart.controller->particles->gameObject().activeSelf());
}

TEST_F(DravoControllerTest, UpgradeLevelsSetTorqueStaminaAndMass) {
    vv::Prefs::setInt("Power", 2);
    vv::Prefs::setInt("Capacity", 3);
    vv::Prefs::setInt("Stabilizer", 2);
    ground("road", 20, 60);
    makeCart();
    // Read before the first frame, because that frame adds the Stabilizer's 200. Read any later,
    // the sum below would count it twice.
    const float mass = cart.body->mass();
    runFrame();
    EXPECT_FLOAT_EQ(cart.controller->power, 150);
    EXPECT_FLOAT_EQ(cart.controller->stamina, 160);
    EXPECT_FLOAT_EQ(cart.body->mass(), mass + 200);
    press(1000);
    runFrame();
    // Each wheel gets the full power as its torque; the 150 is not shared out among them.
    for (const auto& wheel : cart.controller->wheels) EXPECT_FLOAT_EQ(wheel->motorTorque(), 150);
}

TEST_F(DravoControllerTest, ABoostOnTheLastStaminaEndsThatFrameAndTheStandstillThenLoses) {
    ground("road", 20, 60);
    makeCart(0, 10);
    runSeconds(1);
    // Lowered after a second of settling, so the cart is at rest. One frame of boosting costs 10 /
    // 60 = 0.167, which leaves 0.433. That is under the limit of 0.5, so the bar is emptied to
    // exactly 0 and the boost ends.
    cart.controller->stamina = 0.6f;
    press(1000);
    runFrame();
    ASSERT_TRUE(cart.controller->isForce) << "0.6 is enough to start";
    runFrame(); // 1/60 s at 10 a second takes it below 0.5
    EXPECT_EQ(cart.controller->stamina, 0.0f);
    EXPECT_FALSE(cart.controller->isForce);
    EXPECT_FALSE(session->die);
    // Losing is not part of the frame that empties the bar; it follows within this half second
    // while the cart stands.
    runSeconds(0.5);
    EXPECT_TRUE(session->die) << "standing still on an empty bar";
    EXPECT_TRUE(log.contains("play loose sound"));
}

// The counterpart of the test above: standing still does not lose the ride while there is stamina
// left.
TEST_F(DravoControllerTest, ACartThatNeverBoostedStandsWithoutLosing) {
    ground("road", 20, 60);
    makeCart();
    runSeconds(2);
    EXPECT_LT(speed(), 0.1f);
    EXPECT_FALSE(session->die);
}

// A finger put down at pixel x of the 1280-pixel-wide screen while the cart rolls at 10 m/s.
class TouchTest : public CartFixture, public ::testing::WithParamInterface<std::tuple<float, bool>> {};

// Pins down the border between the halves: 640 still brakes and 641 boosts. From 10 m/s, two
// frames of braking must bring the speed below 9.3, while boosting must keep it above 9.8.
TEST_P(TouchTest, HalfTheWidthBrakesAndOnePixelRightOfItBoosts) {
    const auto [x, brakes] = GetParam();
    settleOnRoad(200);
    cart.body->setVelocity({-10, 0, 0});
    runFrame();
    const float before = speed();
    press(x);
    runFrame();
    runFrame();
    if (brakes) {
        EXPECT_LT(speed(), before * 0.93f);
        EXPECT_FALSE(cart.controller->isForce);
        EXPECT_TRUE(cart.controller->particles_breaks1->isPlaying());
    } else {
        EXPECT_GT(speed(), before * 0.98f);
        EXPECT_TRUE(cart.controller->isForce);
    }
}

INSTANTIATE_TEST_SUITE_P(DravoController, TouchTest,
                         ::testing::Values(std::make_tuple(640.0f, true), std::make_tuple(641.0f, false)),
                         [](const auto& info) { return std::get<1>(info.param) ? "atTheMiddle" : "onePixelRight"; });

TEST_F(DravoControllerTest, TheBrakeDoesNothingInTheAir) {
    ground("road", 20, 200, -30);
    makeCart(0, 10, 0, 4); // high above nothing: the road is far below
    cart.body->setVelocity({-10, 0, 0});
    runFrame();
    // Without this check the test could pass or fail for a cart that was on the ground all along.
    // isFly() is asked again after the press, to be sure it has not landed meanwhile.
    ASSERT_TRUE(cart.controller->isFly());
    press(200);
    runSeconds(0.3);
    EXPECT_TRUE(cart.controller->isFly());
    EXPECT_NEAR(cart.body->velocity().x, -10.0f, 0.05f);
    EXPECT_FALSE(cart.controller->particles_breaks1->isPlaying());
}

} // namespace
} // namespace velvane::ride
