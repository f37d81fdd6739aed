// The kit's pads on the real cart, and the HUD's speed colours read from it.
#include "tests/support/CartFixture.h"

#include "content/track/TrackProps.h"
#include "platform/ui/Text.h"
#include "ride/UI_controller.h"

namespace velvane::ride {
namespace {

// Puts one of the kit's pads under the real cart. The module takes the cart's x but stays at
// height 0, as a piece of road would, and is returned so that a test can see whether the pad is
// still in it.
class TrackZonesTest : public CartFixture {
protected:
    vv::GameObject& padAtCart(bool throwBack) {
        vv::GameObject& module = engine.createObject("module");
        module.transform().setPosition({position().x, 0, 0});
        content::track::addPad(module, kit, 2, -2, throwBack);
        return module;
    }
    content::track::KitMaterials kit = content::track::makeKitMaterials();
};

// The second frame matters: a pad that stayed would have a chance to add its 50 again.
TEST_F(TrackZonesTest, ABoostPadAddsFiftyTorqueOnceAndGoes) {
    settleOnRoad(200);
    const float before = cart.controller->power;
    vv::GameObject& module = padAtCart(false);
    runFrame();
    runFrame();
    EXPECT_FLOAT_EQ(cart.controller->power, before + 50);
    EXPECT_EQ(module.childCount(), 0u) << "the pad is used up";
}

// Forward is negative x, so the cart starts at 4 m/s the wrong way. The pad replaces the velocity:
// adding 10 would leave -6, well outside the tolerance.
TEST_F(TrackZonesTest, AThrowBackPadSetsTenMetresASecondForwardWhateverTheCartDid) {
    settleOnRoad(200);
    cart.body->setVelocity({4, 0, 0}); // rolling back, towards the start
    padAtCart(true);
    runFrame();
    runFrame();
    EXPECT_NEAR(cart.body->velocity().x, -10, 0.5f);
}

TEST_F(TrackZonesTest, TheSpeedReadoutIsRedUnderFiveOrangeToTenGreenAbove) {
    settleOnRoad(400);
    auto& hud = session->gameObject().addComponent<UI_controller>();
    hud.levelBuilder = false;
    hud.dravo = cart.root;
    hud.speed_text = &engine.createObject("Speed").addComponent<vv::Text>();
    runFrame();
    struct Case {
        float speed;
        vv::Color color;
    };
    const vv::Color orange = vv::Color::fromBytes(255, 165, 0);
    // The order counts. 5.4 is cut to 5, which is neither under nor over five, so the green from
    // the 12 before it stays. Judged uncut, it would turn orange.
    for (const Case c : {Case{3, vv::Color::red()}, Case{7, orange}, Case{12, vv::Color::green()},
                         Case{5.4f, vv::Color::green()}}) {
        cart.body->setVelocity({-c.speed, 0, 0});
        // Updated directly, so no physics step slows the cart before its speed is read.
        hud.update();
        EXPECT_EQ(hud.speed_text->text, std::to_string(static_cast<int>(c.speed))) << c.speed;
        EXPECT_EQ(hud.speed_text->color, c.color) << c.speed << ": at exactly 5 the colour stays";
    }
}

} // namespace
} // namespace velvane::ride
