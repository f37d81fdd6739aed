/*
 * Drops, pushes and mistreats rigid bodies in a simulated world and checks where they end up. The
 * fixture supplies the engine, helpers that make static and dynamic boxes, and a way to run the
 * world for some seconds. Tests build objects from colliders and a Rigidbody, let time pass, then
 * read the pose back from the transform. Expected values follow from simple mechanics, with
 * tolerances for stepping and contact.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace vv;

namespace {

class BodyTest : public test::PhysicsFixture {};

// A flat 20 × 20 m square of two triangles, its top at y = 0.
CollisionMesh floorMesh() {
    // Both triples list their corners so that the cross product of the edges points to +y. Keep
    // that order when adding triangles.
    return {{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}};
}

TEST_F(BodyTest, FallsAndComesToRestOnTheGround) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> shape; // colliders of the falling object
        // With the ground at y = 0 this is how far the origin lies above the shape's lowest point.
        // A unit box gives 0.5; moved up by 1 its underside is 0.5 above the origin, which gives
        // -0.5.
        float restHeight;                       // of the object's origin
        bool meshGround = false;
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>(); }, 0.5f},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>().setRadius(0.5f); }, 0.5f},
        {"capsule on its side",
         [](GameObject& o) {
             // Lying along x, the capsule touches the ground with its side, so its radius alone
             // decides the resting height.
             auto& c = o.addComponent<CapsuleCollider>();
             c.setDirection(CapsuleDirection::X);
             c.setRadius(0.25f);
         },
         0.25f},
        {"box with an offset centre",
         [](GameObject& o) { o.addComponent<BoxCollider>().setCenter({0, 1, 0}); }, -0.5f},
        {"compound of two children",
         [](GameObject& o) {
             // The parts sit at equal distances to both sides, so the body stays level. Each is
             // 0.4 high around y = 0.2, which puts the underside level with the origin.
             for (float x : {-1.0f, 1.0f}) {
                 GameObject& child = o.engine().createObject("part", &o);
                 child.transform().setLocalPosition({x, 0.2f, 0});
                 child.addComponent<BoxCollider>().setSize({0.5f, 0.4f, 0.5f});
             }
         },
         0.0f},
        {"box on a static mesh", [](GameObject& o) { o.addComponent<BoxCollider>(); }, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ground = engine.createObject("ground");
        if (c.meshGround) {
            ground.addComponent<MeshCollider>().setSharedMesh(floorMesh());
        } else {
            // Half the thickness below zero, so the top is at y = 0 just like the mesh.
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>().setSize({20, 1, 20});
        }
        GameObject& falling = engine.createObject("falling");
        falling.transform().setPosition({0, 4, 0});
        c.shape(falling);
        // Comes after the colliders, so the body has to take in shapes that already exist, those
        // on child objects included.
        Rigidbody& rb = falling.addComponent<Rigidbody>();
        rb.setMass(2);

        // Free fall covers about 1.23 m in half a second, from 4 to 2.77, clear of the limit of 3.
        runSeconds(0.5);
        EXPECT_LT(falling.transform().position().y, 3.0f) << "it falls";
        runSeconds(3);
        EXPECT_NEAR(falling.transform().position().y, c.restHeight, 0.03f);
        EXPECT_LT(rb.velocity().length(), 0.05f);
        EXPECT_NEAR(falling.transform().position().x, 0.0f, 0.02f);
        // Both go at once, since the next case puts its own ground and body in the same place.
        engine.destroyImmediate(ground);
        engine.destroyImmediate(falling);
    }
}

TEST_F(BodyTest, ARigidbodyAddedAtRunTimeTakesOverTheStaticColliders) {
    GameObject& piece = staticBox("piece", {0, 2, 0}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray::make({0, 10, 0}, Vector3::down()), hit));
    // A hit without a rigidbody marks the collider as static, and the same ray is used below to
    // see that change.
    EXPECT_EQ(hit.rigidbody(), nullptr);

    Rigidbody& rb = piece.addComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass(), 1.0f);
    EXPECT_TRUE(rb.useGravity());
    EXPECT_FALSE(rb.isKinematic());
    ASSERT_TRUE(Physics::raycast(Ray::make({0, 10, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.rigidbody(), &rb);
    // About 1.23 m of fall takes the box from 2 to roughly 0.77.
    runSeconds(0.5);
    EXPECT_LT(piece.transform().position().y, 1.0f);

    // Removes the component only. The object and its collider stay where they are, so the ray
    // still hits but finds no body.
    engine.destroyImmediate(rb);
    const float y = piece.transform().position().y;
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(piece.transform().position().y, y) << "static again";
    ASSERT_TRUE(Physics::raycast(Ray::make({0, 10, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(BodyTest, FrozenAxesAndForceModes) {
    Rigidbody& rb = dynamicBox("cart", {0, 10, 0}, Vector3::one(), 2);
    rb.setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationY);
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    rb.addForce({4, 0, 4}, ForceMode::Impulse);                   // 2 m/s along x
    rb.addForce({1, 0, 0}, ForceMode::VelocityChange);             // +1 m/s
    rb.addTorque({1, 1, 1}, ForceMode::VelocityChange);            // only z turns
    // Read before any step has run, so impulses must act at once: 4 / 2 + 1 = 3 along x, while the
    // frozen z takes nothing.
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-6f);
    runSeconds(1);
    const Vector3 p = rb.transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.05f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    const Vector3 up = rb.transform().up();
    EXPECT_NEAR(up.z, 0.0f, 1e-5f) << "turns in the x-y plane only";
    // Without drag the body turns 1 rad in this second, which tips its up vector by sin 1, about
    // 0.84, along x.
    EXPECT_GT(std::fabs(up.x), 0.5f);

    rb.setMass(4); // at run time, as the stabilizer does
    rb.setVelocity({});
    // The velocity was reset first, so the result shows the new mass alone: 4 / 4 = 1 m/s, where
    // the old mass would give 2.
    rb.addForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, CentreOfMassFollowsTheCollidersUnlessSet) {
    GameObject& cart = engine.createObject("cart");
    cart.transform().setPosition({0, 5, 0});
    Rigidbody& rb = cart.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    for (float x : {0.0f, 3.0f}) {
        GameObject& part = engine.createObject("part", &cart);
        part.transform().setLocalPosition({x, 0, 0});
        // The body exists before its colliders, so its centre must be updated as they arrive. The
        // volumes are 1 at x = 0 and 2 at x = 3, giving (0 + 6) / 3 = 2.
        part.addComponent<BoxCollider>().setSize(x == 0 ? Vector3{1, 1, 1} : Vector3{2, 1, 1});
    }
    EXPECT_TRUE(approxEqual(rb.centerOfMass(), {2, 0, 0}, 1e-4f)) << "mass spread by volume";
    rb.setCenterOfMass({0, -1, 0});
    // The centre is given in the object's own space, so 1 below an origin at height 5 is 4 in the
    // world.
    EXPECT_TRUE(approxEqual(rb.worldCenterOfMass(), {0, 4, 0}, 1e-4f));
    EXPECT_TRUE(approxEqual(cart.transform().position(), {0, 5, 0}, 1e-5f)) << "the object stays put";
}

TEST_F(BodyTest, BadInputIsLoggedAndHarmless) {
    staticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& rb = dynamicBox("body", {0, 3, 0}, Vector3::one(), 5);
    GameObject& meshObject = engine.createObject("bad mesh");
    auto& mesh = meshObject.addComponent<MeshCollider>();
    LogCapture log;
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"zero mass", [&] { rb.setMass(0); }, "mass 0.000000 is not positive"},
        {"negative mass", [&] { rb.setMass(-200); }, "is not positive"},
        {"NaN mass", [&] { rb.setMass(std::nanf("")); }, "is not positive"},
        {"NaN velocity", [&] { rb.setVelocity({std::nanf(""), 0, 0}); }, "velocity is not finite"},
        {"infinite force", [&] { rb.addForce({0, INFINITY, 0}); }, "force is not finite"},
        {"collinear mesh",
         [&] { mesh.setSharedMesh(CollisionMesh{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}}); },
         "every triangle has zero area"},
        {"index out of range", [&] { mesh.setSharedMesh(CollisionMesh{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 7}}); },
         "out of range"},
        {"NaN position", [&] { rb.transform().setPosition({0, std::nanf(""), 0}); }, "non-finite pose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        log.clear();
        c.act();
        // Some steps follow each action, so a bad pose can be noticed and a value that slipped
        // through has a chance to do damage.
        runSeconds(0.1);
        EXPECT_TRUE(log.contains(c.logged));
    }
    // Three bad masses were tried, and the body must still have the one it was made with.
    EXPECT_FLOAT_EQ(rb.mass(), 5.0f);
    // The last case wrote NaN into the transform, so a finite position is needed before the body
    // can fall again.
    rb.transform().setPosition({0, 3, 0});
    runSeconds(3);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f) << "the body still falls and rests";
    EXPECT_LT(rb.velocity().length(), 0.05f);
}

} // namespace
