// The cart template on real physics: what it is made of, how it rides, and the controller's
// and the sounds' rules as they come out of the real cart.
#include "tests/content/cart/CartFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/particles/ParticleSystem.h"
#include "ride/DravoSounds.h"
#include "ride/HitSound.h"
#include "ride/Hitbox.h"
#include "ride/WheelGroundDetector.h"

namespace velvane::content::cart {
namespace {

using ride::Hitbox;

using content::cart::kRestHeight;

using CartTest = CartFixture;

int groundedWheels(const content::cart::Cart& cart) {
    int n = 0;
    for (const auto& w : cart.controller->wheels) n += w->isGrounded() ? 1 : 0;
    return n;
}

TEST_F(CartTest, IsTaggedForTheRideWithTheRidersHitZonesOnHisColliders) {
    makeCart();
    EXPECT_TRUE(cart.root->compareTag("TC"));
    EXPECT_EQ(cart.root->getComponent<vv::Rigidbody>(), cart.body);
    EXPECT_EQ(cart.controller->wheels.size(), 4u);
    EXPECT_TRUE(cart.ben->isChildOf(*cart.root));
    int riderColliders = 0, cartColliders = 0;
    for (vv::Collider* c : cart.root->getComponentsInChildren<vv::Collider>(true)) {
        if (c->isTrigger() || c->isWheel()) continue;
        const vv::GameObject& o = c->gameObject();
        if (o.isChildOf(*cart.ben)) {
            ++riderColliders;
            EXPECT_TRUE(o.compareTag("player")) << o.path();
            EXPECT_NE(o.getComponent<Hitbox>(), nullptr) << o.path();
        } else {
            ++cartColliders;
            EXPECT_TRUE(o.compareTag("dravo")) << o.path();
        }
    }
    EXPECT_GE(riderColliders, 2) << "body and head";
    EXPECT_GE(cartColliders, 1);
    EXPECT_NE(cart.hitSound->aus.get(), nullptr);
    for (const auto& source : {cart.sounds->aus1, cart.sounds->aus2, cart.sounds->aus3, cart.sounds->aus4})
        EXPECT_NE(source.get(), nullptr);
    EXPECT_EQ(cart.controller->RocketLevelColors.size(), 6u) << "one colour per power level 0..5";
}

TEST_F(CartTest, RestsOnItsSpringsWithTheVisibleWheelsOnTheirColliders) {
    ground("road", 20, 60);
    makeCart();
    runSeconds(1.5);
    EXPECT_EQ(groundedWheels(cart), 4);
    EXPECT_NEAR(position().y, kRestHeight, 0.03f);
    EXPECT_LT(speed(), 0.05f);
    for (const auto& wheel : cart.controller->wheels) {
        vv::Vector3 pose;
        vv::Quaternion turn;
        wheel->getWorldPose(pose, turn);
        const vv::GameObject* shown = cart.root->find(wheel->gameObject().name() + "Visual");
        ASSERT_NE(shown, nullptr);
        EXPECT_LT(vv::distance(shown->transform().position(), pose), 1e-3f) << shown->name();
    }
}

TEST_F(CartTest, BoostingDrivesAlongTheRoadInThePlaneWithTheFlameLit) {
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
    EXPECT_EQ(groundedWheels(cart), 4);
    lift(1000);
    runSeconds(0.1);
    EXPECT_FALSE(cart.controller->isForce);
    EXPECT_FALSE(cart.controller->particles->gameObject().activeSelf());
}

TEST_F(CartTest, UpgradeLevelsSetTorqueStaminaAndMass) {
    vv::Prefs::setInt("Power", 2);
    vv::Prefs::setInt("Capacity", 3);
    vv::Prefs::setInt("Stabilizer", 2);
    ground("road", 20, 60);
    makeCart();
    const float mass = cart.body->mass();
    runFrame();
    EXPECT_FLOAT_EQ(cart.controller->power, 150);
    EXPECT_FLOAT_EQ(cart.controller->stamina, 160);
    EXPECT_FLOAT_EQ(cart.body->mass(), mass + 200);
    press(1000);
    runFrame();
    for (const auto& wheel : cart.controller->wheels) EXPECT_FLOAT_EQ(wheel->motorTorque(), 150);
}

TEST_F(CartTest, ABoostOnTheLastStaminaEndsThatFrameAndTheStandstillThenLoses) {
    ground("road", 20, 60);
    makeCart(0, 10);
    runSeconds(1);
    cart.controller->stamina = 0.6f;
    press(1000);
    runFrame();
    ASSERT_TRUE(cart.controller->isForce) << "0.6 is enough to start";
    runFrame(); // 1/60 s at 10 a second takes it below 0.5
    EXPECT_EQ(cart.controller->stamina, 0.0f);
    EXPECT_FALSE(cart.controller->isForce);
    EXPECT_FALSE(session->die);
    runSeconds(0.5);
    EXPECT_TRUE(session->die) << "standing still on an empty bar";
    EXPECT_TRUE(log.contains("play loose sound"));
}

TEST_F(CartTest, ACartThatNeverBoostedStandsWithoutLosing) {
    ground("road", 20, 60);
    makeCart();
    runSeconds(2);
    EXPECT_LT(speed(), 0.1f);
    EXPECT_FALSE(session->die);
}

// A finger put down at pixel x of the 1280-pixel-wide screen while the cart rolls at 10 m/s.
class TouchTest : public CartFixture, public ::testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(TouchTest, HalfTheWidthBrakesAndOnePixelRightOfItBoosts) {
    const auto [x, brakes] = GetParam();
    ground("road", 20, 200);
    makeCart();
    runSeconds(1);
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

INSTANTIATE_TEST_SUITE_P(Cart, TouchTest, ::testing::Values(std::make_tuple(640.0f, true), std::make_tuple(641.0f, false)));

TEST_F(CartTest, TheBrakeDoesNothingInTheAir) {
    ground("road", 20, 200, -30);
    makeCart(0, 10, 0, 4); // high above nothing: the road is far below
    cart.body->setVelocity({-10, 0, 0});
    runFrame();
    ASSERT_TRUE(cart.controller->isFly());
    press(200);
    runSeconds(0.3);
    EXPECT_TRUE(cart.controller->isFly());
    EXPECT_NEAR(cart.body->velocity().x, -10.0f, 0.05f);
    EXPECT_FALSE(cart.controller->particles_breaks1->isPlaying());
}

// A trigger named like scenery appears around the cart's impact zone while it rolls.
class ImpactTest : public CartFixture, public ::testing::WithParamInterface<std::tuple<const char*, float, float>> {};

TEST_P(ImpactTest, VolumeFollowsTheCartsSpeedExceptForTraps) {
    const auto [name, cartSpeed, volume] = GetParam();
    ground("road", 20, 200);
    makeCart();
    runSeconds(1);
    cart.body->setVelocity({-cartSpeed, 0, 0});
    runFrame();
    vv::GameObject& thing = engine.createObject(name);
    thing.transform().setPosition(position() + vv::Vector3{0, 0.8f, 0});
    auto& box = thing.addComponent<vv::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({0.5f, 0.5f, 0.5f});
    runFrame();
    runFrame();
    EXPECT_TRUE(log.contains(std::string(name) + " makes sound"));
    EXPECT_FALSE(cart.hitSound->SoundPlayed) << "its impact sound is playing";
    EXPECT_NEAR(cart.hitSound->aus->volume, volume, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Cart, ImpactTest,
                         ::testing::Values(std::make_tuple("rock", 2.0f, 0.4f), std::make_tuple("rock", 5.0f, 1.0f),
                                           std::make_tuple("hammer", 2.0f, 1.0f)));

TEST_F(CartTest, WheelAndFrameVolumesFollowTheSpeedUpToAFifthOfFull) {
    struct Case {
        float speed;
        float volume;
    };
    ground("road", 20, 400);
    makeCart();
    runSeconds(1);
    for (const Case c : {Case{10, 0.25f}, Case{40, 0.4f}}) {
        cart.body->setVelocity({-c.speed, 0, 0});
        runFrame();
        runFrame();
        EXPECT_NEAR(cart.sounds->aus2->volume, c.volume, 0.01f) << c.speed;
        EXPECT_NEAR(cart.sounds->aus3->volume, c.volume, 0.01f) << c.speed;
        EXPECT_TRUE(cart.sounds->aus2->isPlaying());
    }
}

TEST_F(CartTest, AnObstacleOnTheRiderAndTheFinishReachHisHitZones) {
    ground("road", 20, 200);
    makeCart();
    runSeconds(1);
    int obstacles = 0, finishes = 0;
    std::vector<vv::Subscription> subscriptions;
    for (Hitbox* h : cart.ben->getComponentsInChildren<Hitbox>()) {
        subscriptions.push_back(h->OnHitObstacle.subscribe([&obstacles](Hitbox&) { ++obstacles; }));
        subscriptions.push_back(h->OnGetFinish.subscribe([&finishes](Hitbox&) { ++finishes; }));
    }
    vv::GameObject& line = engine.createObject("FinishLine");
    line.setTag("finish");
    line.transform().setPosition({-12, 2, 0});
    auto& trigger = line.addComponent<vv::BoxCollider>();
    trigger.setIsTrigger(true);
    trigger.setSize({1, 4, 3});
    cart.body->setVelocity({-8, 0, 0});
    runSeconds(2);
    EXPECT_GE(finishes, 1);
    EXPECT_EQ(obstacles, 0) << "the road under the wheels and the finish are no obstacles";

    // A beam across the road at the rider's height: the frame passes under it, he does not.
    vv::GameObject& beam = engine.createObject("beam");
    beam.transform().setPosition(position() + vv::Vector3{-5, 1.2f, 0});
    beam.addComponent<vv::BoxCollider>().setSize({0.3f, 0.4f, 3});
    cart.body->setVelocity({-6, 0, 0});
    runSeconds(1.5);
    EXPECT_GE(obstacles, 1);
}

} // namespace
} // namespace velvane::content::cart
