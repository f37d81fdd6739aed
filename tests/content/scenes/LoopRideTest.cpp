// The loop on real physics, in the ride scene with the real cart: a cart fast enough goes over
// its top through both halves (the layer switches let it cross its own way in) and rides on;
// one too slow falls back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/Assets.h"
#include "content/scenes/RideScene.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "ride/DravoController.h"
#include "ride/LoopLayerSwitch.h"
#include "ride/LoopRails.h"
#include "ride/SessionManager.h"
#include "tests/support/TempStores.h"

namespace velvane::content::scenes {
namespace {

using ride::LoopLayerSwitch;

struct Watched {
    float topY = -1e9f;   // the highest the cart came
    float furthestX = 0;  // the furthest along the road (most negative x)
    std::set<int> layers; // every layer the cart was on
    int layerAtTheEnd = -1;
};

class LoopRideTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.registerScene("mainScene", [](vv::Scene& scene) {
            vv::Engine& e = scene.engine();
            track::registerModuleTemplates(e);
            const auto level = track::assembleChain(e, {"straight", "straight", "loop", "straight", "straight", "finish"});
            RideSceneOptions options;
            options.soundsFolder = assetPath("sounds");
            buildRideScene(scene, {&track::buildRoad(e, scene, level, "[Level1]")}, options);
        });
        engine.loadSceneNow("mainScene");
        engine.runFrames(60, 1.0 / 60);
    }
    void TearDown() override { engine.shutdown(); }

    // Sends the resting cart off along the road at this speed and watches it for eight seconds.
    Watched ride(float speed) {
        vv::Rigidbody& body = *ride::SessionManager::instance->dravoController->rb;
        body.setVelocity({-speed, 0, 0});
        Watched run;
        for (int f = 0; f < 480; ++f) {
            engine.runFrame(1.0 / 60);
            run.topY = std::max(run.topY, body.position().y);
            run.furthestX = std::min(run.furthestX, body.position().x);
            run.layers.insert(body.gameObject().layer());
        }
        run.layerAtTheEnd = body.gameObject().layer();
        return run;
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

// Where the road's loop ends along x, and the height of its top surface.
struct LoopShape {
    float endX, topY;
};
LoopShape loopShape(vv::Engine& engine) {
    const vv::GameObject* loop = engine.find("[Level1]/loop");
    EXPECT_NE(loop, nullptr);
    if (!loop) return {};
    const vv::Vector3 at = loop->transform().position();
    float top = -1e9f;
    for (vv::Vector2 p : loop->getComponent<ride::LoopRails>()->line) top = std::max(top, p.y);
    return {at.x + loop->find("Sockets")->child(1).transform().localPosition().x, at.y + top};
}

TEST_F(LoopRideTest, AFastCartGoesOverTheTopThroughBothHalvesAndRidesOn) {
    const LoopShape loop = loopShape(engine);
    const Watched run = ride(19);
    EXPECT_GT(run.topY, loop.topY - 1) << "over the top, hanging under it";
    EXPECT_LT(run.furthestX, loop.endX - 5) << "out of the loop and on along the road";
    EXPECT_TRUE(run.layers.count(LoopLayerSwitch::kCartInLoop));
    EXPECT_TRUE(run.layers.count(LoopLayerSwitch::kCartLeavingLoop));
    EXPECT_EQ(run.layerAtTheEnd, 0) << "back on the default layer after the loop";
    EXPECT_FALSE(ride::SessionManager::instance->die);
}

TEST_F(LoopRideTest, ASlowCartFallsBackFromTheLoop) {
    const LoopShape loop = loopShape(engine);
    const Watched run = ride(9);
    EXPECT_LT(run.topY, loop.topY - 1);
    EXPECT_GT(run.furthestX, loop.endX) << "it never came out of the far side";
}

} // namespace
} // namespace velvane::content::scenes
