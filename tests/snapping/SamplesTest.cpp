/*
 * Runs the sample components in a live engine, driving them by pointer events and frames as a
 * player would. The spawner tests clone a template built in the engine's separate template scene,
 * then follow the clone from spawning to release. The vehicle test sends power across a socket
 * link, and the camera test watches the log. Input is only queued by the helpers, so nothing
 * reacts until a frame has run.
 */
#include "PointerFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "snapping/SnapGhostable.h"
#include "snapping/samples/AnyObjectSpawner.h"
#include "snapping/samples/EngineBlock.h"
#include "snapping/samples/EnsureFPSControllerPresent.h"
#include "snapping/samples/ManageRigidBodies.h"
#include "snapping/samples/SnappableSpawner.h"
#include "snapping/samples/WallSpawner.h"
#include "snapping/samples/WheelBlock.h"

namespace velvane::snapping::test {
namespace {

class SamplesTest : public PointerFixture {
protected:
    // A module template kept out of the scene: root with a piece, a box and a ghostable, and an
    // "entry" socket on its +x end.
    vv::GameObject& moduleTemplate() {
        // Objects made here stay out of the live scene, so searches there find clones and not the
        // template itself.
        vv::Scene& store = engine.templates();
        vv::GameObject& root = store.createObject("Block");
        root.addComponent<SnapPiece>();
        root.addComponent<vv::BoxCollider>().setSize({2, 1, 1});
        SnapGhostable& ghost = root.addComponent<SnapGhostable>();
        ghost.ghostRecursively = true;
        ghost.materialsForPlainGhosts = {see};
        vv::GameObject& holder = store.createObject("Sockets", &root);
        vv::GameObject& entry = store.createObject("entry", &holder);
        entry.transform().setLocalPosition({1, 0, 0});
        entry.transform().setLocalRotation(vv::Quaternion::lookRotation(vv::Vector3::right()));
        // Sharing the fixture's joint is what lets a clone's entry mate with the sockets of a
        // module.
        entry.addComponent<SnapSocket>().sharedJoint = track;
        return root;
    }
    void click(vv::Vector3 world) {
        // Press and release each get their own frame, so a component polling once per frame can
        // see both.
        input.queuePointerDown(screen(world));
        engine.runFrames(1);
        input.queuePointerUp(screen(world));
        engine.runFrames(1);
    }
};

TEST_F(SamplesTest, TheSnappableSpawnerPreviewsThenPlacesAndLinks) {
    SnapPiece& a = module("A");
    SnappableSpawner& spawner = engine.createObject("Spawner").addComponent<SnappableSpawner>();
    spawner.prefabToSpawn = &moduleTemplate();
    // The camera stands at z = -20 looking along +z, so a distance of 20 holds the ghost on the z
    // = 0 plane where A lies.
    spawner.initialDistanceToSpawnAt = 20;
    spawner.SpawnGhostToMouse();
    spawner.SpawnGhostToMouse();
    EXPECT_EQ(logs.count(kSpawnerBusy), 1);
    ASSERT_TRUE(spawner._spawnedPiece);
    // The reference is taken now because placing the piece empties _spawnedPiece, while the piece
    // itself lives on.
    SnapPiece& held = *spawner._spawnedPiece;
    EXPECT_EQ(held.gameObject().name(), "Spawned-1");
    EXPECT_FALSE(held.gameObject().getComponent<vv::BoxCollider>()->enabled()) << "ghosted";

    // This point is 0.5 m beyond A's exit at x = -1 and outside A's box. The preview puts the held
    // piece's centre at x = -2, end to end with A.
    pointAt({-1.5f, 0.2f, 0});
    ASSERT_EQ(spawner._targetSocket.get(), &sock(a, "exit"));
    EXPECT_TRUE(meet(sock(held, "entry"), sock(a, "exit")));
    EXPECT_FALSE(sock(held, "entry").isConnected()) << "only a preview";

    // With a single socket on the held piece the index has nowhere to go, so a scroll step stays
    // at 0.
    input.queueScroll(1);
    engine.runFrames(1);
    EXPECT_EQ(logs.count("SCROLL: 1 -- changing index of local socket from 0 to 0 (total socks on this object = 1"), 1);

    click({-1.5f, 0.2f, 0});
    EXPECT_TRUE(linked(sock(held, "entry"), sock(a, "exit")));
    EXPECT_TRUE(held.gameObject().getComponent<vv::BoxCollider>()->enabled()) << "un-ghosted";
    EXPECT_FALSE(spawner._spawnedPiece);
    // The hand is free again, so this call succeeds. The earlier refused call used up no number,
    // hence Spawned-2.
    spawner.SpawnGhostToMouse();
    EXPECT_EQ(spawner._spawnedPiece->gameObject().name(), "Spawned-2");
}

TEST_F(SamplesTest, TheSimpleSpawnerHoldsItsCloneUntilAClick) {
    AnyObjectSpawner& spawner = engine.createObject("Spawner").addComponent<AnyObjectSpawner>();
    spawner.prefabToSpawn = &moduleTemplate();
    // Measured from the camera at z = -20, 25 gives z = 5. The orthographic view keeps x and y
    // equal to the pointed-at 3 and 4.
    spawner.distanceToSpawnAt = 25;
    spawner.SpawnToMouse();
    pointAt({3, 4, 0});
    vv::GameObject* clone = engine.find("Block(Clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(vv::approxEqual(clone->transform().position(), {3, 4, 5}, 1e-3f));
    spawner.SpawnToMouse();
    EXPECT_EQ(logs.count(kSpawnerBusy), 1);
    click({3, 4, 0});
    pointAt({-3, 0, 0});
    EXPECT_TRUE(vv::approxEqual(clone->transform().position(), {3, 4, 5}, 1e-3f)) << "released";
}

TEST_F(SamplesTest, TheWallSpawnerClonesOnItsTimerWithBodies) {
    WallSpawner& spawner = engine.createObject("Spawner").addComponent<WallSpawner>();
    spawner.prefabToSpawn = &moduleTemplate();
    spawner.spawnLocation = &engine.createObject("Here");
    spawner.spawnLocation->transform().setPosition({0, 30, 0});
    // Four seconds at 60 frames a second covers the clones at 0 s and 3 s but stops short of a
    // third at 6 s.
    engine.runFrames(60 * 4);
    int clones = 0;
    engine.forEachActiveObject([&](vv::GameObject& o) {
        if (o.name() != "Block(Clone)") return;
        ++clones;
        // The template has no body, so each clone must have been given one after cloning.
        EXPECT_NE(o.getComponent<vv::Rigidbody>(), nullptr);
    });
    EXPECT_EQ(clones, 2) << "at once and after three seconds";
}

TEST_F(SamplesTest, VehicleBlocksAndTheirHelpers) {
    SnapPiece& chassis = module("Chassis");
    SnapPiece& wheel = module("Wheel");
    chain(chassis, wheel);
    vv::WheelCollider& collider = wheel.gameObject().addComponent<vv::WheelCollider>();
    WheelBlock& block = wheel.gameObject().addComponent<WheelBlock>();
    engine.runFrames(2);
    EXPECT_EQ(logs.count("Wheel :( :( no engine :( :("), 1) << "once, not every frame";
    // The engine sits on the chassis, so its 40 can reach the wheel only through the socket link.
    // One frame must be enough to set both the block's value and the collider's torque.
    EngineBlock& motor = chassis.gameObject().addComponent<EngineBlock>();
    motor.currentPowerSentToEachComponent = 40;
    engine.runFrames(1);
    EXPECT_EQ(block.powerReceived, 40);
    EXPECT_EQ(collider.motorTorque(), 40);

    ManageRigidBodies& manager = engine.createObject("Canvas").addComponent<ManageRigidBodies>();
    manager.EnablePhysicsObject();
    const vv::Rigidbody* body = chassis.group()->gameObject().getComponent<vv::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 1000);
}

TEST_F(SamplesTest, TheCameraCheckComplainsOnlyWithoutACamera) {
    engine.createObject("Check").addComponent<EnsureFPSControllerPresent>();
    engine.runFrames(1);
    EXPECT_FALSE(logs.contains("has no camera at all"));
    // The pointer helpers read this camera, so any use of them has to come before this line.
    engine.destroyImmediate(camera->gameObject());
    // A fresh component is needed for a second check; the total of 1 also shows that the earlier
    // one stays silent.
    engine.createObject("Check").addComponent<EnsureFPSControllerPresent>();
    engine.runFrames(1);
    EXPECT_EQ(logs.count("has no camera at all"), 1);
}

} // namespace
} // namespace velvane::snapping::test
