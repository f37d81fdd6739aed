/*
 * Steps a small physics scene and checks which contact and trigger callbacks its objects receive,
 * and how the layer collision matrix decides what may touch. ContactLog components turn callbacks
 * into text that starts with the kind and ends with the other object's tag, so a test sets tags
 * before stepping and counts strings afterwards. The counts add up over a whole test. The layer
 * tests drive the matrix through static Physics calls and judge the result by where a box ends up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace vv;

namespace {

// Records the contact callbacks it receives as "<kind> <other object's tag>".
class ContactLog : public Behaviour<ContactLog> {
public:
    std::vector<std::string> events;
    // Written on enter alone, and just when the collision carries contacts, so later stay and exit
    // events leave the landing normal in place.
    Vector3 lastNormal;
    Rigidbody* lastOtherBody = nullptr;

    // Compares whole strings, so counting "enter rock" does not pick up "trigger enter rock".
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    void onCollisionEnter(const Collision& c) override {
        events.push_back("enter " + c.gameObject().tag());
        if (!c.contacts.empty()) lastNormal = c.contacts.front().normal;
        lastOtherBody = c.rigidbody;
    }
    void onCollisionStay(const Collision& c) override { events.push_back("stay " + c.gameObject().tag()); }
    void onCollisionExit(const Collision& c) override { events.push_back("exit " + c.gameObject().tag()); }
    void onTriggerEnter(Collider& other) override { events.push_back("trigger enter " + other.gameObject().tag()); }
    void onTriggerExit(Collider& other) override { events.push_back("trigger exit " + other.gameObject().tag()); }
};

using ContactTest = test::PhysicsFixture;

TEST_F(ContactTest, TriggerReportsEachEntryOnceWithTheOtherTag) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& zone = staticBox("zone", {0, 1, 0}, {4, 2, 4});
    zone.setTag("finish");
    // As a trigger the zone reports overlaps without holding anything up. It spans y 0 to 2 and x
    // -2 to 2, directly above the ground's top at y 0.
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();

    GameObject& player = engine.createObject("player");
    player.setTag("player");
    player.transform().setPosition({0, 6, 0});
    player.addComponent<SphereCollider>().setRadius(0.5f);
    player.addComponent<Rigidbody>();
    auto& playerLog = player.addComponent<ContactLog>();

    runSeconds(3); // falls into the zone and rests on the ground inside it
    EXPECT_EQ(zoneLog.count("trigger enter player"), 1);
    EXPECT_EQ(playerLog.count("trigger enter finish"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit player"), 0);
    // The ground was given no tag, so its solid contact is logged under the default tag.
    EXPECT_EQ(playerLog.count("enter Untagged"), 1) << "the ground is solid, the zone is not";

    // At x = 8 the sphere is outside the zone, which ends at x = 2, but still over the ground,
    // which reaches x = 10.
    player.transform().setPosition({8, 0.5f, 0});
    runSeconds(0.5);
    EXPECT_EQ(zoneLog.count("trigger exit player"), 1);
    player.transform().setPosition({0, 0.5f, 0});
    runSeconds(0.5);
    // The log is not cleared between phases, so the second entry brings the total to 2.
    EXPECT_EQ(zoneLog.count("trigger enter player"), 2);
    EXPECT_EQ(playerLog.count("trigger enter finish"), 2);
}

TEST_F(ContactTest, CollisionReachesTheComponentsOfBothObjects) {
    GameObject& ground = staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.setTag("rock");
    auto& groundLog = ground.addComponent<ContactLog>();

    // A body whose collider sits on a child: the child's and the body's components both hear it.
    GameObject& cart = engine.createObject("cart");
    cart.setTag("TC");
    cart.transform().setPosition({0, 3, 0});
    Rigidbody& rb = cart.addComponent<Rigidbody>();
    auto& cartLog = cart.addComponent<ContactLog>();
    // The hull has the collider but no Rigidbody of its own, so its contacts belong to the body on
    // its parent, the cart.
    GameObject& hull = engine.createObject("hull", &cart);
    hull.setTag("dravo");
    hull.addComponent<BoxCollider>();
    auto& hullLog = hull.addComponent<ContactLog>();

    runSeconds(2);
    EXPECT_EQ(groundLog.count("enter dravo"), 1);
    EXPECT_EQ(hullLog.count("enter rock"), 1);
    EXPECT_EQ(cartLog.count("enter rock"), 1);
    EXPECT_GT(hullLog.count("stay rock"), 10) << "a resting contact stays";
    EXPECT_NEAR(hullLog.lastNormal.y, 1.0f, 1e-3f) << "points from the ground to the cart";
    // Both sides see the same contact with opposite normals: +1 in y for the hull, -1 for the
    // ground.
    EXPECT_NEAR(groundLog.lastNormal.y, -1.0f, 1e-3f);
    // The ground hears the hull as the other object but the cart's body as the other rigidbody.
    EXPECT_EQ(groundLog.lastOtherBody, &rb);
    // The ground has no Rigidbody. Null is also the field's starting value, so it is the enter
    // counts above that show the callback ran.
    EXPECT_EQ(hullLog.lastOtherBody, nullptr);

    // After 0.3 s the cart has risen about 6 * 0.3 - 0.5 * 9.81 * 0.09 = 1.36 m and is still going
    // up, so it cannot have landed again and the exit count stays at 1.
    rb.setVelocity({0, 6, 0});
    runSeconds(0.3);
    EXPECT_EQ(groundLog.count("exit dravo"), 1);
    EXPECT_EQ(hullLog.count("exit rock"), 1);
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20}).setLayer(8);
    Rigidbody& ghost = dynamicBox("ghost", {0, 2, 0});
    ghost.gameObject().setLayer(9);
    auto& log = ghost.gameObject().addComponent<ContactLog>();
    Physics::ignoreLayerCollision(8, 9);
    runSeconds(1.5);
    // A box held by the ground would sit at y 0.5; 1.5 s of free fall from y 2 ends near -9.
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_TRUE(log.events.empty());

    // Passing false makes the pair collide again. The ghost is far below by now, so a new box has
    // to test it.
    Physics::ignoreLayerCollision(8, 9, false);
    EXPECT_TRUE(Physics::layersCollide(8, 9));
    Rigidbody& solid = dynamicBox("solid", {0, 2, 0});
    solid.gameObject().setLayer(9);
    runSeconds(1.5);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
}

// The collision matrix belongs to the world: the next world starts with every layer colliding.
TEST(PhysicsLayers, AWorldMadeAfterAnotherStartsWithEveryLayerColliding) {
    Engine engine;
    {
        // The inner scope destroys the first world before the next check, which then runs with no
        // world at all.
        PhysicsWorld first(engine);
        Physics::ignoreLayerCollision(8, 9);
        ASSERT_FALSE(Physics::layersCollide(8, 9));
    }
    EXPECT_TRUE(Physics::layersCollide(8, 9)) << "without a world every layer collides";
    // Uses the same engine, so a layer setting kept anywhere outside the world would show up here.
    PhysicsWorld second(engine);
    EXPECT_TRUE(Physics::layersCollide(8, 9));
}

// A layer change made between steps takes effect in the next step, even with nothing moved.
TEST_F(ContactTest, ABodyMovedToAnIgnoredLayerFallsThrough) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20}).setLayer(8);
    Physics::ignoreLayerCollision(8, 9);
    Rigidbody& box = dynamicBox("box", {0, 0.5f, 0});
    runSeconds(4);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "resting on the ground, asleep by now";
    // The layer change is the sole edit: the box is not moved or pushed, so the change itself has
    // to end its resting contact.
    box.gameObject().setLayer(9);
    runSeconds(1.5);
    EXPECT_LT(box.transform().position().y, -2.0f);
}

} // namespace
