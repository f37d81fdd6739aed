// The impact sound on the real cart: scenery in its trigger plays a hit as loud as the speed
// says, a trap at full volume.
#include "tests/support/CartFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "ride/HitSound.h"

namespace velvane::ride {
namespace {

// A trigger named like scenery appears around the cart's impact zone while it rolls.
class ImpactTest : public CartFixture, public ::testing::WithParamInterface<std::tuple<const char*, float, float>> {};

TEST_P(ImpactTest, VolumeFollowsTheCartsSpeedExceptForTraps) {
    const auto [name, cartSpeed, volume] = GetParam();
    settleOnRoad(200);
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

INSTANTIATE_TEST_SUITE_P(HitSound, ImpactTest,
                         ::testing::Values(std::make_tuple("rock", 2.0f, 0.4f), std::make_tuple("rock", 5.0f, 1.0f),
                                           std::make_tuple("hammer", 2.0f, 1.0f)));

} // namespace
} // namespace velvane::ride
