/*
 * Loads the two snapping scenes by name from the registered scenes and checks what stands in them.
 * The lab is looked at after a single frame, for loose modules and for settings that are made just
 * once. The vehicle is checked straight after loading, for joints and sockets, and then driven for
 * 180 frames to see that the snapped wheels hold under real physics.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "snapping/InGameSnappable.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::content {
namespace {

class SnapScenes : public ::testing::Test {
protected:
    void SetUp() override { registerScenes(engine); }
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
};

TEST_F(SnapScenes, TheLabHasThreeLooseDraggableModulesAndMakesItsSettingsOnce) {
    // Must be listening before the scene loads, since the messages counted below come from the
    // load and its first frame.
    vv::LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow("SnapLab"));
    engine.runFrame(1.0 / 60.0);
    // Three modules share the scene, yet the settings are reported missing once: the first need
    // creates them and the others find them there.
    EXPECT_EQ(log.count("Joinery: missing sceneData"), 1);
    EXPECT_EQ(log.count("debug messages ENABLED"), 1);
    for (const char* name : {"straight", "flatShort", "boost"}) {
        SCOPED_TRACE(name);
        vv::GameObject* module = engine.find(name);
        ASSERT_NE(module, nullptr) << "a root of its own";
        EXPECT_NEAR(module->transform().position().z, 0.0f, 1e-6f);
        EXPECT_EQ(module->transform().rotation(), vv::Quaternion::identity());
        const auto* snappable = module->getComponent<snapping::InGameSnappable>();
        ASSERT_NE(snappable, nullptr);
        EXPECT_TRUE(snappable->draggingRemovesFromGroup);
        // A loose module has both of its sockets free; a lower count would mean that it snapped to
        // a neighbour at the start.
        EXPECT_EQ(module->getComponent<snapping::SnapPiece>()->CountUnconnectedSockets(), 2);
    }
    EXPECT_TRUE(engine.find("straight")->transform().position() == vv::Vector3::zero());
    EXPECT_NE(engine.find("Canvas/SpawnPiece"), nullptr);
    EXPECT_NE(engine.find("Canvas/SpawnObject"), nullptr);
}

TEST_F(SnapScenes, TheVehicleHoldsItsWheelsOnFixedJointsAndDrivesOff) {
    ASSERT_TRUE(engine.loadSceneNow("SnapVehicle"));
    vv::GameObject* chassis = engine.find("SnapGroup/Chassis");
    ASSERT_NE(chassis, nullptr) << "the wheels were snapped on: chassis and wheels share a group";
    // Searched from the group, the chassis's parent, because the wheels are its siblings there. No
    // frame has run yet, so the joints were made during the load.
    const auto joints = chassis->parent()->getComponentsInChildren<vv::FixedJoint>();
    ASSERT_EQ(joints.size(), 4u);
    for (const vv::FixedJoint* j : joints) EXPECT_EQ(j->connectedBody(), chassis->getComponent<vv::Rigidbody>());
    for (snapping::SnapSocket* s : chassis->getComponent<snapping::SnapPiece>()->sockets())
        EXPECT_TRUE(s->isConnected()) << s->ToString();

    const vv::Vector3 start = chassis->transform().position();
    engine.runFrames(180);
    const vv::Vector3 now = chassis->transform().position();
    EXPECT_GT(now.z - start.z, 5.0f) << "it drives along +z";
    EXPECT_LT(std::abs(now.x - start.x), 1.0f) << "and straight";
    // An up.y of 0.95 allows a tilt of about 18 degrees.
    EXPECT_GT(chassis->transform().up().y, 0.95f) << "on its wheels";
    for (const char* wheel : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
        vv::GameObject* w = engine.find(std::string("SnapGroup/") + wheel);
        ASSERT_NE(w, nullptr) << wheel;
        // The chassis has moved more than 5 by now, so a wheel left behind at the start would be
        // well out of this range.
        EXPECT_LT(distance(w->transform().position(), now), 2.0f) << wheel << " stays on";
    }
}

} // namespace
} // namespace velvane::content
