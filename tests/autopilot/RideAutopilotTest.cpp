#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "autopilot/InputFinger.h"
#include "autopilot/RideAutopilot.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "ride/CameraFollow.h"
#include "ride/SessionManager.h"
#include "ride/UI_controller.h"
#include "ride/ghost/GhostRide.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/levelSelected.h"
#include "tests/support/TempStores.h"

namespace velvane::autopilot {
namespace {

class RideAutopilotTest : public ::testing::Test {
protected:
    void SetUp() override { vv::log::setEchoToStdout(false); }
    void TearDown() override { engine.shutdown(); }

    void loadRoad(int level) {
        content::registerScenes(engine);
        vv::GameObject& carrier = engine.persistentScene().createObject("levelSelected");
        carrier.setTag("lvl");
        carrier.addComponent<ride::levelSelected>().level = level;
        engine.loadSceneNow("mainScene");
    }

    vv::test::TempStores stores; // a data folder of its own: a won ride keeps its ghost there
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    InputFinger finger{input};
};

TEST_F(RideAutopilotTest, WinsTheFirstRoadWithoutTheApplication) {
    loadRoad(0);
    const auto ridden = ride(engine, finger, 240);
    ASSERT_TRUE(ridden) << ridden.reason();
    EXPECT_EQ(ridden->end, RideOutcome::End::Won) << describe(*ridden);
    EXPECT_GT(ridden->score, 0);
    EXPECT_EQ(describe(*ridden).rfind("ride: won after ", 0), 0u) << describe(*ridden);
    EXPECT_EQ(finger.held(), 0) << "the finger is lifted when the ride ends";
}

// Road 1 ridden the same way three times: after watching its preview, with the preview
// skipped, and with a 30 s pause at full speed. A paused ride is not ridden and the preview is
// no part of the ride: score and stars are the same.
TEST_F(RideAutopilotTest, NeitherThePreviewNorAPauseChangesScoreOrStars) {
    content::registerScenes(engine);
    ride::levelSelected::carry(engine, 0);
    struct Way {
        bool preview, pause;
    };
    std::vector<RideOutcome> outcomes;
    for (const Way way : {Way{true, false}, Way{false, false}, Way{false, true}}) {
        vv::Prefs::deleteAll();
        if (!way.preview) vv::Prefs::setInt("[Level1]shown", 1);
        engine.loadSceneNow("mainScene");
        engine.runFrame(kFrameSeconds);
        const auto* camera = engine.findWithTag("MainCamera")->getComponent<ride::CameraFollow>();
        EXPECT_EQ(camera->ShowRoad, way.preview);
        for (int f = 0; f < 60 * 60 && camera->ShowRoad; ++f) engine.runFrame(kFrameSeconds);
        ASSERT_TRUE(ride(engine, finger, 8));
        if (way.pause) {
            auto* hud = ride::SessionManager::instance->gameObject().getComponent<ride::UI_controller>();
            hud->ButtonPause(true);
            engine.runFrames(30 * 60, kFrameSeconds);
            hud->ButtonPause(false);
        }
        const auto ridden = ride(engine, finger, 240);
        ASSERT_TRUE(ridden);
        ASSERT_EQ(ridden->end, RideOutcome::End::Won) << describe(*ridden);
        outcomes.push_back(*ridden);
    }
    for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i].stars, outcomes[0].stars) << i;
    // Sampling the paused seconds, or zeroing the thresholds after the preview, moves the stars.
    // What is left: the cart stood longer on the start before the watched ride, and the physics
    // resumes from a paused step; both a few m/s in one sample.
    for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_NEAR(outcomes[i].score, outcomes[0].score, outcomes[0].score / 50) << i;
}

// Road 12 ridden in a game of its own from its start (the hammers swing on the game's clock),
// on a thread of its own: a thread holds one engine at a time, and the fixture's is this one's.
RideOutcome rideRoad12(Skill skill) {
    RideOutcome outcome;
    std::thread([&] {
        vv::Prefs::deleteAll();
        vv::Prefs::setInt("[Level12]shown", 1);
        vv::Engine engine;
        vv::PhysicsWorld physics{engine};
        vv::InputSystem input{engine};
        InputFinger finger{input};
        content::registerScenes(engine);
        ride::levelSelected::carry(engine, 11);
        engine.loadSceneNow("mainScene");
        engine.runFrame(kFrameSeconds);
        const auto ridden = ride(engine, finger, 240, skill);
        EXPECT_TRUE(ridden) << ridden.reason();
        engine.shutdown();
        if (ridden) outcome = *ridden;
    }).join();
    return outcome;
}

// Road 12's hammer row, which the ladder of docs/roads.md finds beyond every weaker rider: the
// full skill wins it, skill 0 loses it, and on the same seed it loses it the same way again.
TEST_F(RideAutopilotTest, AWeakerRiderSlipsTheSameWayOnTheSameSeed) {
    const RideOutcome best = rideRoad12({1, 5});
    const RideOutcome weak = rideRoad12({0, 5});
    EXPECT_EQ(best.end, RideOutcome::End::Won) << describe(best);
    EXPECT_EQ(weak.end, RideOutcome::End::Lost) << describe(weak);
    EXPECT_EQ(describe(rideRoad12({0, 5})), describe(weak));
}

TEST_F(RideAutopilotTest, PastTheFinishTheCartStopsOnTheRunOut) {
    loadRoad(0);
    const auto ridden = ride(engine, finger, 240);
    ASSERT_TRUE(ridden && ridden->end == RideOutcome::End::Won);
    const vv::Vector3 finish = engine.findWithTag("finish")->transform().position();
    engine.runFrames(10 * 60, kFrameSeconds);
    const vv::Vector3 cart = engine.findWithTag("TC")->transform().position();
    EXPECT_NEAR(cart.y, finish.y, 1.0f) << "on the road's level, not below it";
    EXPECT_LT(cart.x, finish.x) << "past the finish";
    EXPECT_LT(engine.findWithTag("TC")->getComponent<vv::Rigidbody>()->velocity().length(), 0.5f) << "at a stop";
}

// The ghost's copy is shown (finding sees active objects only).
bool ghostShown(const vv::Engine& engine) { return engine.find("Ghost") != nullptr; }

// Road 1 won twice the same way: the first win keeps its ghost, the second ride shows it, runs
// its every step where the ghost ran it, and ties it at the finish.
TEST_F(RideAutopilotTest, ARepeatedBestRideMatchesItsGhostFrameForFrame) {
    vv::LogCapture log;
    vv::Prefs::setInt("[Level1]shown", 1);
    loadRoad(0);
    ASSERT_TRUE(ride(engine, finger, 240));
    const auto file = ride::GhostRide::fileFor(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(log.contains("ghost: the best ride of road 1 kept, "));
    const ride::ghost::Track first = ride::ghost::quantised(
        ride::SessionManager::instance->gameObject().getComponent<ride::GhostRide>()->live());

    engine.loadSceneNow("mainScene");
    const auto ridden = ride(engine, finger, 240);
    ASSERT_TRUE(ridden && ridden->end == RideOutcome::End::Won);
    const auto& ghostRide = *ride::SessionManager::instance->gameObject().getComponent<ride::GhostRide>();
    ASSERT_TRUE(ghostRide.best());
    EXPECT_TRUE(ghostShown(engine));
    const ride::ghost::Track again = ride::ghost::quantised(ghostRide.live());
    const auto& ghost = ghostRide.best()->frames;
    ASSERT_EQ(again.frames.size(), ghost.size());
    ASSERT_EQ(first.frames.size(), ghost.size());
    for (size_t i = 0; i < ghost.size(); ++i) {
        ASSERT_EQ(again.frames[i].cart.position, ghost[i].cart.position) << "step " << i;
        ASSERT_EQ(again.frames[i].rider.position, ghost[i].rider.position) << "step " << i;
        ASSERT_EQ(again.frames[i].cart.rotation.w, ghost[i].cart.rotation.w) << "step " << i;
    }
    EXPECT_EQ(engine.find("Canvas/PopupWin/GhostGap")->getComponent<vv::Text>()->text, "0.0 s") << "a tie";
}

TEST_F(RideAutopilotTest, ADamagedGhostIsIgnoredWithALogLineAndTheSettingHidesAGoodOne) {
    vv::LogCapture log;
    vv::Prefs::setInt("[Level1]shown", 1);
    const auto file = ride::GhostRide::fileFor(1);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "VVGH\x01 not a ride";
    loadRoad(0);
    engine.runFrame(kFrameSeconds);
    EXPECT_TRUE(log.contains("ghost: " + file.string() + " ignored: "));
    EXPECT_FALSE(ghostShown(engine));
    ASSERT_TRUE(ride(engine, finger, 240));
    EXPECT_TRUE(log.contains("ghost: the best ride of road 1 kept, ")) << "a new best in its place";

    vv::Prefs::setInt("ghost", 0);
    engine.loadSceneNow("mainScene");
    engine.runFrame(kFrameSeconds);
    EXPECT_FALSE(ghostShown(engine)) << "turned off";
    vv::Prefs::setInt("ghost", 1);
    engine.loadSceneNow("mainScene");
    engine.runFrame(kFrameSeconds);
    EXPECT_TRUE(ghostShown(engine));

    // The pause popup's switch.
    engine.find("Canvas/HUD/Pause")->getComponent<vv::Button>()->press();
    engine.runFrame(kFrameSeconds);
    vv::GameObject* toggle = engine.find("Canvas/PopupPause/Ghost");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->find("Text")->getComponent<vv::Text>()->text, "Ghost: on");
    toggle->getComponent<vv::Button>()->press();
    engine.runFrame(kFrameSeconds);
    EXPECT_FALSE(ghostShown(engine));
    EXPECT_EQ(vv::Prefs::getInt("ghost", 1), 0);
    EXPECT_EQ(toggle->find("Text")->getComponent<vv::Text>()->text, "Ghost: off");
}

TEST_F(RideAutopilotTest, StopsAtTheTimeLimitWithTheFingerLifted) {
    loadRoad(0);
    const long long before = engine.time().frameCount;
    const auto ridden = ride(engine, finger, 1.0);
    ASSERT_TRUE(ridden) << ridden.reason();
    EXPECT_EQ(ridden->end, RideOutcome::End::TimedOut);
    EXPECT_NEAR(ridden->seconds, 1.0, kFrameSeconds);
    EXPECT_EQ(engine.time().frameCount - before, 61) << "sixty frames of ride and one to lift the finger";
    EXPECT_EQ(finger.held(), 0);
    EXPECT_EQ(describe(*ridden),
              "ride: timeout after 1.0 s, " + std::to_string(ridden->metresAlong) + " m along the road");
}

TEST_F(RideAutopilotTest, ASceneWithoutACartIsNothingToRide) {
    engine.createObject("empty");
    const long long before = engine.time().frameCount;
    const auto ridden = ride(engine, finger, 240);
    ASSERT_FALSE(ridden);
    EXPECT_EQ(ridden.reason(), "no ride manager with a cart in this scene");
    EXPECT_EQ(engine.time().frameCount, before) << "nothing ran";
}

} // namespace
} // namespace velvane::autopilot
