// The cart template on real physics: what it is made of and how it rests on its springs.
#include "tests/support/CartFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "ride/DravoSounds.h"
#include "ride/HitSound.h"
#include "ride/Hitbox.h"

namespace velvane::content::cart {
namespace {

using ride::Hitbox;
using CartTest = ride::CartFixture;

// Walks the colliders of the whole cart and sorts them by whether they hang under the rider. His
// must be tagged player and carry a Hitbox, and the others must be tagged dravo.
TEST_F(CartTest, IsTaggedForTheRideWithTheRidersHitZonesOnHisColliders) {
    makeCart();
    EXPECT_TRUE(cart.root->compareTag("TC"));
    EXPECT_EQ(cart.root->getComponent<vv::Rigidbody>(), cart.body);
    EXPECT_EQ(cart.controller->wheels.size(), 4u);
    EXPECT_TRUE(cart.ben->isChildOf(*cart.root));
    int riderColliders = 0, cartColliders = 0;
    for (vv::Collider* c : cart.root->getComponentsInChildren<vv::Collider>(true)) {
        // Triggers and wheel colliders are neither counted nor held to the tag rule.
        if (c->isTrigger() || dynamic_cast<vv::WheelCollider*>(c)) continue;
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
    // Without these minimum counts a cart with no colliders would pass, because the checks inside
    // the loop would never run.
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
    // Gives the springs time to settle. A cart still bouncing would miss the narrow height or
    // speed limit below.
    runSeconds(1.5);
    EXPECT_EQ(groundedWheels(), 4);
    EXPECT_NEAR(position().y, kRestHeight, 0.03f);
    EXPECT_LT(speed(), 0.05f);
    for (const auto& wheel : cart.controller->wheels) {
        vv::Vector3 pose;
        vv::Quaternion turn;
        wheel->getWorldPose(pose, turn);
        // The visible wheel is found by name, the collider object's name plus "Visual", so
        // renaming one without the other breaks the lookup.
        const vv::GameObject* shown = cart.root->find(wheel->gameObject().name() + "Visual");
        ASSERT_NE(shown, nullptr);
        // A mesh left where the template put it while the spring moved would be further off than
        // this.
        EXPECT_LT(vv::distance(shown->transform().position(), pose), 1e-3f) << shown->name();
    }
}

} // namespace
} // namespace velvane::content::cart
