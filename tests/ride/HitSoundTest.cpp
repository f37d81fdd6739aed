// The impact sound on the real cart: scenery in its trigger plays a hit as loud as the speed
// says, the kit's own traps at full volume, and the kit's pads and pickups not at all.
#include "tests/support/CartFixture.h"

#include "content/track/TrackProps.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "ride/HitSound.h"
#include "ride/PendulumSwing.h"

namespace velvane::ride {
namespace {

class HitSoundTest : public CartFixture {
protected:
    // The cart rolling at the speed, settled on a long road.
    void rollAt(float cartSpeed) {
        settleOnRoad(200);
        cart.body->setVelocity({-cartSpeed, 0, 0});
        runFrame();
    }
    // A track module at the cart with the kit's prop in it, made the way a road makes it.
    vv::GameObject& moduleAtCart() {
        vv::GameObject& module = engine.createObject("module");
        module.transform().setPosition({position().x, 0, 0});
        return module;
    }
    void settle() {
        runFrame();
        runFrame();
    }
    content::track::KitMaterials kit = content::track::makeKitMaterials();
};

struct Impact {
    const char* name;
    float cartSpeed;
    float volume;
};

class ImpactTest : public HitSoundTest, public ::testing::WithParamInterface<Impact> {};

// A solid block named like scenery appears in the cart's impact zone while it rolls.
TEST_P(ImpactTest, VolumeFollowsTheCartsSpeed) {
    const Impact c = GetParam();
    rollAt(c.cartSpeed);
    vv::GameObject& thing = engine.createObject(c.name);
    thing.transform().setPosition(position() + vv::Vector3{0, 0.8f, 0});
    thing.addComponent<vv::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    settle();
    EXPECT_TRUE(log.contains(std::string(c.name) + " makes sound"));
    EXPECT_FALSE(cart.hitSound->SoundPlayed) << "its impact sound is playing";
    EXPECT_NEAR(cart.hitSound->aus->volume, c.volume, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(HitSound, ImpactTest,
                         ::testing::Values(Impact{"rock", 2.0f, 0.4f}, Impact{"rock", 5.0f, 1.0f}),
                         [](const auto& info) { return info.index == 0 ? "slow" : "fast"; });

TEST_F(HitSoundTest, TheKitsHammerHitsAtFullVolumeWhateverPartMeetsTheCart) {
    rollAt(2.0f);
    content::track::addHammer(moduleAtCart(), kit, 0);
    vv::GameObject* hammer = engine.find("module/hammer");
    ASSERT_NE(hammer, nullptr);
    hammer->getComponent<PendulumSwing>()->amplitudeDegrees = 0; // hanging still, its head in the zone
    hammer->transform().setPosition(position() + vv::Vector3{0, 0.8f + 5.3f, 0});
    settle();
    EXPECT_TRUE(log.contains("hammer makes sound")) << "the head's collider sounds as the hammer";
    EXPECT_FALSE(cart.hitSound->SoundPlayed);
    EXPECT_FLOAT_EQ(cart.hitSound->aus->volume, 1.0f);
}

TEST_F(HitSoundTest, TheKitsPadsAndCoinsAreRolledThroughSilently) {
    rollAt(5.0f);
    vv::GameObject& module = moduleAtCart();
    content::track::addPad(module, kit, 3, -3, false);
    content::track::addPad(module, kit, 6, 3, true);
    content::track::addCoin(module, kit, 0);
    settle();
    EXPECT_FALSE(log.contains("makes sound"));
    EXPECT_TRUE(cart.hitSound->SoundPlayed) << "no impact is playing";
}

} // namespace
} // namespace velvane::ride
