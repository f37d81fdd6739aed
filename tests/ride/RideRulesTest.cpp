// The ride's rules on the real cart: slow motion in a long flight and back on landing, the
// fall below the track that loses, a power cell's stamina, the distance bar and the pusher's
// pauses.
#include "tests/support/CartFixture.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "ride/TrapPushDelay.h"
#include "ride/UI_controller.h"

namespace velvane::ride {
namespace {

using RideRulesTest = CartFixture;

// The two checks at 0.6 s and 0.8 s of flight bracket the 0.7 s limit. The physics step shrinks
// with the time scale, 0.02 * 0.4 = 0.008, so a real second still holds 0.4 / 0.008 = 50 steps, as
// at full speed.
TEST_F(RideRulesTest, SlowMotionComesAfterSevenTenthsOfASecondInTheAirAndEndsOnLanding) {
    ground("road", 20, 200, -30);
    makeCart(0, 10, -30, 9); // 9 m above the road
    vv::GameObject& arrows = engine.createObject("Arrows");
    arrows.setActive(false);
    cart.controller->Arrows = &arrows;
    runSeconds(0.6);
    EXPECT_EQ(engine.time().timeScale, 1.0f) << "0.6 s in the air";
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.4f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f * 0.4f);
    EXPECT_TRUE(arrows.activeSelf());
    // The cap of 600 frames turns a cart that never lands into a failed check instead of an
    // endless loop. The extra frame after it gives the return to normal speed time to happen once
    // the flight has ended.
    for (int f = 0; f < 10 * 60 && cart.controller->isFly(); ++f) runFrame();
    runFrame();
    EXPECT_FALSE(cart.controller->isFly()) << "landed";
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
    EXPECT_FALSE(arrows.activeSelf());
}

// The limit counts for the cart and the rider separately: either one below -50 is enough, and both
// at -49 are still in the ride.
TEST_F(RideRulesTest, FallingBelowFiftyMetresLosesTheRide) {
    struct Case {
        const char* what;
        float cartY, riderY;
        bool lost;
    };
    for (const Case c : {Case{"cart and rider at -49", -49, -49, false}, Case{"the cart at -51", -51, -49, true},
                         Case{"the rider alone at -51", -49, -51, true}}) {
        makeCart();
        runFrame();
        cart.body->setIsKinematic(true); // held where the case puts it
        cart.root->transform().setPosition({0, c.cartY, 0});
        // Placed after the cart, so the rider ends at the case's height even if moving the cart
        // carries him along.
        cart.ben->transform().setPosition({0, c.riderY, 0});
        runFrame();
        EXPECT_EQ(session->die, c.lost) << c.what;
        // Cart and session both go before the next round, because a ride once lost would spoil the
        // cases after it.
        engine.destroyImmediate(*cart.root);
        engine.destroyImmediate(session->gameObject());
    }
}

TEST_F(RideRulesTest, APowerCellGivesThirtyStamina) {
    settleOnRoad(100);
    const float before = cart.controller->stamina;
    session->PickItem(CollectableType::Power);
    EXPECT_FLOAT_EQ(cart.controller->stamina, before + 30);
    EXPECT_EQ(session->coins, 0) << "no coins for a power cell";
    session->PickItem(CollectableType::Coin);
    EXPECT_EQ(session->coins, 50);
}

// Forward is towards negative x, so a finish at -100 from the cart gives a bar of 100, and moving
// the cart by -30 fills it to 30.
TEST_F(RideRulesTest, TheDistanceBarFillsByTheMetresGainedTowardsTheFinish) {
    settleOnRoad(400);
    vv::GameObject& finish = engine.createObject("FinishLine");
    finish.setTag("finish");
    finish.transform().setPosition(position() + vv::Vector3{-100, 0, 0});
    auto& hud = session->gameObject().addComponent<UI_controller>();
    hud.dravo = cart.root;
    hud.distance_slider = &engine.createObject("Distance").addComponent<vv::Slider>();
    runFrame();
    EXPECT_NEAR(hud.distance_slider->maxValue(), 100, 0.5f);
    EXPECT_NEAR(hud.distance_slider->value(), 0, 0.5f);
    cart.root->transform().setPosition(position() + vv::Vector3{-30, 0, 0});
    // Called directly instead of running a frame, so physics cannot move the cart between placing
    // it and reading the bar.
    hud.update();
    EXPECT_NEAR(hud.distance_slider->value(), 30, 0.5f);
}

TEST_F(RideRulesTest, APusherWaitsItsPauseThenPushesAndWaitsThePushToo) {
    vv::GameObject& pusher = engine.createObject("pusher");
    pusher.addComponent<vv::Animator>();
    auto& source = pusher.addComponent<vv::AudioSource>();
    source.playOnAwake = false;
    auto& trap = pusher.addComponent<TrapPushDelay>();
    trap.time_min = trap.time_max = 1.0f;
    trap.animation_lenght = 0.5f;
    trap.sound1 = vv::AudioClip::generate("thump", std::vector<float>(2205, 0.5f), 22050); // 0.1 s
    // Sounding at: 1 s, then every pause and push, 2.5 s, 4 s.
    struct Moment {
        double at;
        bool sounding;
    };
    double now = 0;
    for (const Moment m : {Moment{0.95, false}, Moment{1.05, true}, Moment{2.45, false}, Moment{2.55, true},
                           Moment{3.95, false}, Moment{4.05, true}}) {
        runSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(source.isPlaying(), m.sounding) << m.at << " s";
    }
}

} // namespace
} // namespace velvane::ride
