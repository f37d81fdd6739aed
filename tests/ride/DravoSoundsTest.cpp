// The cart's rolling sounds on the real cart: wheels and frame as loud as the speed says.
#include "tests/support/CartFixture.h"

#include "platform/audio/AudioSource.h"
#include "ride/DravoSounds.h"

namespace velvane::ride {
namespace {

using DravoSoundsTest = CartFixture;

TEST_F(DravoSoundsTest, WheelAndFrameVolumesFollowTheSpeedUpToAFifthOfFull) {
    struct Case {
        float speed;
        float volume;
    };
    settleOnRoad(400);
    // At 10 m/s the volume is 0.25. Four times the speed would give 1.0 in proportion, but the
    // volume stops at 0.4.
    for (const Case c : {Case{10, 0.25f}, Case{40, 0.4f}}) {
        cart.body->setVelocity({-c.speed, 0, 0});
        runFrame();
        runFrame();
        EXPECT_NEAR(cart.sounds->aus2->volume, c.volume, 0.01f) << c.speed;
        EXPECT_NEAR(cart.sounds->aus3->volume, c.volume, 0.01f) << c.speed;
        EXPECT_TRUE(cart.sounds->aus2->isPlaying());
    }
}

TEST_F(DravoSoundsTest, TheBrakeSoundsAsItStartsOnTheGroundAndNotInTheAir) {
    settleOnRoad(400);
    cart.body->setVelocity({-8, 0, 0});
    runFrame();
    // Silenced first, so that a playing source can only come from the press that follows.
    cart.sounds->aus4->stop();
    press(200);
    runFrame();
    EXPECT_TRUE(cart.sounds->aus4->isPlaying()) << "on the ground";
    lift(200);
    runFrame();
    cart.sounds->aus4->stop();
    // The finger is already up and the sound stopped, so the next press is a new start. The frame
    // after the move lets the cart notice that it has left the road.
    cart.root->transform().setPosition(position() + vv::Vector3{0, 6, 0});
    runFrame();
    press(200);
    runFrame();
    EXPECT_FALSE(cart.sounds->aus4->isPlaying()) << "in the air";
}

} // namespace
} // namespace velvane::ride
