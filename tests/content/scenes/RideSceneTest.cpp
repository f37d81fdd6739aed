// The ride scene as the game builds it: its wiring, a ride to the finish and a stall on real
// physics, the camera's preview on the first ride only, the popup buttons, and "mainScene"
// with its thirty built-in roads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/Scenes.h"
#include "content/scenes/RideScene.h"
#include "content/track/RoadRecipes.h"
#include "content/track/TrackProps.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempStores.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/CameraFollow.h"
#include "ride/DravoController.h"
#include "ride/DravoSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/particles/ParticleSystem.h"
#include "ride/SessionManager.h"
#include "ride/levelSelected.h"

namespace velvane::content::scenes {
namespace {

using ride::CameraFollow;
using ride::DravoController;
using ride::SessionManager;
using ride::levelSelected;

// A test road "[Level1]": a flat surface from x = 10 to x = -length, a few pieces as its
// children, the kit's coin on the third and the finish trigger near its end.
vv::GameObject& testRoad(vv::Scene& scene, float length) {
    // The lengths matter to the tests that ride it. With length 120 the loop makes twelve pieces
    // at x = 0, -10 … -110, each covering the ten units on the +x side of its own origin. The
    // surface therefore runs from x = 10 down to x = -110, and the finish line at -120 + 15 = -105
    // stands over the last piece.
    vv::GameObject& road = scene.createObject("[Level1]");
    road.setTag("road");
    for (int i = 0; i * 10 < length; ++i) {
        vv::GameObject& piece = scene.createObject("straight", &road);
        piece.transform().setLocalPosition({-10.0f * static_cast<float>(i), 0, 0});
        vv::CollisionMesh surface;
        // Vertices are local to the piece. The two triangles share the edge 1-2 and are wound the
        // same way, so they make one flat quad, three units wide, whose edge meets the next
        // piece's without a gap.
        surface.vertices = {{10, 0, -1.5f}, {10, 0, 1.5f}, {0, 0, -1.5f}, {0, 0, 1.5f}};
        surface.triangles = {0, 1, 2, 1, 3, 2};
        piece.addComponent<vv::MeshCollider>().setSharedMesh(std::move(surface));
    }
    // Static, so the materials are made on the first call and shared by each later build of the
    // road, reloads included.
    static const content::track::KitMaterials kit = content::track::makeKitMaterials();
    // The coin goes on before the finish line is added, while the children are pieces only. Child
    // 2 is the piece at x = -20, so the road must be longer than 20 for it to exist.
    content::track::addCoin(road.child(2), kit, 0);
    vv::GameObject& line = scene.createObject("FinishLine", &road);
    line.setTag("finish");
    // At y = 2 a box four high reaches from the surface to y = 4, and its depth of three matches
    // the road's width, so a cart on the road cannot pass beside it.
    line.transform().setLocalPosition({-length + 15, 2, 0});
    auto& trigger = line.addComponent<vv::BoxCollider>();
    trigger.setIsTrigger(true);
    trigger.setSize({1, 4, 3});
    return road;
}

// A real store in a temporary folder, an engine with physics and input.
class SceneFixture : public ::testing::Test {
protected:
    // Shuts the engine down while the physics world and the input system, which were built on it,
    // still exist. The members are destroyed only after this.
    void TearDown() override { engine.shutdown(); }

    // Also serves as a restart: a second call builds the scene again, so pointers and references
    // into the earlier scene must be looked up anew. The one frame after the load lets the tests
    // read the state of a ride that has begun.
    void load() {
        engine.loadSceneNow("mainScene");
        engine.runFrame(1.0 / 60);
    }
    // Whole frames only, a remainder is dropped: 0.2 s is 12 frames. This is frame time, so the
    // count is the same while the game is paused.
    void runSeconds(double s) { engine.runFrames(static_cast<int>(s * 60), 1.0 / 60); }
    // Read afresh at each call, because a reload brings a new session. Valid only once a ride
    // scene has been loaded.
    SessionManager& session() const { return *SessionManager::instance; }
    // Tells only whether find reaches the path. A renamed object would still satisfy an
    // EXPECT_FALSE, so change those paths together with the names in the scene.
    bool active(const std::string& path) const { return engine.find(path) != nullptr; }
    void click(const std::string& path) {
        vv::GameObject* o = engine.find(path);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // next line.
        ASSERT_NE(o, nullptr) << path;
        // Presses the button directly, without a pointer event, so its place on the screen does
        // not matter. The frame that follows lets the effect show before the caller checks it.
        o->getComponent<vv::Button>()->press();
        engine.runFrame(1.0 / 60);
    }
    // Holds the right half of the screen until the ride ends or time runs out.
    void boostUntilTheEnd(double seconds) {
        input.queuePointerDown({1000, 360});
        // Running out of time is no failure here: the loop just stops. Callers must assert win or
        // die themselves, or a ride that never ended would go unnoticed.
        for (int f = 0; f < seconds * 60 && !session().win && !session().die; ++f) engine.runFrame(1.0 / 60);
        // The release needs a frame of its own to be handled, otherwise the finger would still be
        // down in whatever the test does next.
        input.queuePointerUp({1000, 360});
        engine.runFrame(1.0 / 60);
    }

    // The order of the members counts. The stores come first and so outlive the engine, the log is
    // listening before the engine starts, and physics and input need an engine that is already
    // built.
    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

// The ride scene around one test road, standing in for "mainScene".
class RideSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The builder runs at each load, so a retry gets a new road and a new cart. No other scene
        // is registered here, which the test of the menu button without a level menu depends on.
        engine.registerScene("mainScene", [](vv::Scene& scene) {
            content::scenes::RideSceneOptions options;
            options.soundsFolder = content::assetPath("sounds");
            content::scenes::buildRideScene(scene, {&testRoad(scene, 120)}, options);
        });
    }
};

TEST_F(RideSceneTest, EverythingTheRideNeedsIsWiredUnderStableNames) {
    // Both values are stored before the load because the ride reads them as it starts: the hearts
    // label shows 5, then the ride takes one and the store holds 4.
    vv::Prefs::setInt("hearts", 5);
    vv::Prefs::setInt("Stabilizer", 2);
    load();
    for (const char* path : {"Dravo", "Dravo/Ben", "SessionManager", "Collector", "CameraRig/RideCamera", "Sun",
                             "Canvas/HUD/Pause", "Canvas/HUD/SpeedPanel/Speed", "Canvas/HUD/StaminaPanel/Stamina",
                             "Canvas/HUD/DistancePanel/Distance", "Canvas/HUD/CartPanel/Power"})
        EXPECT_TRUE(active(path)) << path;
    for (const char* path : {"Canvas/PopupWin", "Canvas/PopupLoose", "Canvas/PopupPause", "Canvas/HUD/PickCoins",
                             "Canvas/HUD/SlowMotion"})
        EXPECT_FALSE(active(path)) << path;
    EXPECT_TRUE(engine.find("SessionManager")->compareTag("sm"));
    EXPECT_TRUE(engine.find("CameraRig/RideCamera")->compareTag("MainCamera"));
    EXPECT_EQ(session().Dravo.get(), engine.find("Dravo"));
    EXPECT_EQ(session().Roads.size(), 1u);
    EXPECT_EQ(session().p_Stars.size(), 3u);
    EXPECT_EQ(engine.find("Canvas/HUD/HeartsPanel/Hearts")->getComponent<vv::Text>()->text, "5")
        << "the count from before the ride's heart";
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 4);
    EXPECT_EQ(engine.find("Canvas/HUD/CartPanel/Power")->getComponent<vv::Text>()->text, "100");
    EXPECT_EQ(engine.find("Canvas/HUD/CartPanel/Stabilizer")->getComponent<vv::Text>()->text, "2");
    EXPECT_EQ(engine.find("Canvas/HUD/Level")->getComponent<vv::Text>()->text, "Level 1");
}

TEST_F(RideSceneTest, TheFirstRideOfARoadPreviewsItAndTheSecondDoesNot) {
    load();
    EXPECT_TRUE(log.contains("ShowRoad = true"));
    // The store is fresh for this test, so the road counts as unseen. This flag, kept under the
    // road's own name, is what makes the second load skip the preview.
    EXPECT_EQ(vv::Prefs::getInt("[Level1]shown"), 1);
    runSeconds(0.2);
    const auto* camera = engine.find("CameraRig/RideCamera");
    EXPECT_TRUE(camera->getComponent<CameraFollow>()->ShowRoad);
    EXPECT_TRUE(camera->getComponent<vv::Animation>()->isPlaying());

    // Emptied so that the message checked below can only come from the second load.
    log.clear();
    load();
    runSeconds(0.2);
    EXPECT_TRUE(log.contains("ShowRoad = false"));
    // The earlier pointer belonged to the scene that the reload replaced.
    camera = engine.find("CameraRig/RideCamera");
    EXPECT_FALSE(camera->getComponent<CameraFollow>()->ShowRoad);
    EXPECT_FALSE(camera->getComponent<vv::Animation>()->isPlaying());
    const vv::Vector3 cart = engine.find("Dravo")->transform().position();
    EXPECT_GT(camera->transform().position().z, cart.z + 5) << "beside the track, on the camera's side";
}

TEST_F(RideSceneTest, TheCameraButtonFliesAlongTheRoadAgain) {
    load();
    // These references stay valid through the test because it never reloads the scene.
    const CameraFollow& follow = *engine.find("CameraRig/RideCamera")->getComponent<CameraFollow>();
    const vv::Animation& clip = *engine.find("CameraRig/RideCamera")->getComponent<vv::Animation>();
    runSeconds(0.2);
    // Taken during the first preview, when the road's pieces have been gathered once. It is the
    // measure for the doubled count at the end.
    const size_t pieces = follow.modules.size();
    ASSERT_GT(pieces, 0u);
    // The first preview has to end by itself, with a second to spare, or the checks after the
    // click could be met by a preview that was still running.
    runSeconds(follow.CameraShowPathDuration + 1);
    ASSERT_FALSE(follow.ShowRoad) << "the first preview is over";
    // The finger that taps the button: down on one frame, up on the next, when it clicks.
    input.queuePointerDown({56, 588});
    engine.runFrame(1.0 / 60);
    input.queuePointerUp({56, 588});
    click("Canvas/HUD/ShowRoad");
    runSeconds(0.2);
    EXPECT_TRUE(follow.ShowRoad);
    EXPECT_TRUE(clip.isPlaying());
    EXPECT_EQ(follow.modules.size(), 2 * pieces) << "the road's pieces are gathered again";
}

TEST_F(RideSceneTest, ACoinsBurstStartsWhereTheCoinIsDrawnUnlessParticlesAreOff) {
    for (const bool particles : {true, false}) {
        // Set before the load, so that the scene is built and ridden under this quality. The
        // second pass reloads in the same engine and starts a new session with no coins.
        vv::Prefs::setInt("Quality", particles ? 1 : 0); // the player's quality setting
        load();
        const vv::GameObject* coin = engine.find("[Level1]")->child(2).find("CoinPickup/coinMesh");
        ASSERT_NE(coin, nullptr);
        // A copy of the position from before the ride, so the comparison does not need the coin to
        // be there after the cart has taken it.
        const vv::Vector3 drawn = coin->transform().position();
        input.queuePointerDown({1000, 360});
        const vv::GameObject* burst = nullptr;
        // The burst is looked up after each frame and the loop ends on the frame that pays the
        // coin, so burst holds what exists at that very moment. Twenty seconds is the limit, and
        // the assertion on 50 coins catches a cart that never arrived.
        for (int f = 0; f < 20 * 60 && session().coins == 0; ++f) {
            engine.runFrame(1.0 / 60);
            burst = engine.find("CoinEffect(Clone)");
        }
        // Let go before the next pass, which puts the finger down again itself.
        input.queuePointerUp({1000, 360});
        ASSERT_EQ(session().coins, 50) << "the cart reached the coin";
        ASSERT_EQ(burst != nullptr, particles);
        if (burst) {
            EXPECT_NEAR(burst->transform().position().y, drawn.y, 0.05f);
            EXPECT_NEAR(burst->transform().position().x, drawn.x, 0.05f);
        }
    }
}

TEST_F(RideSceneTest, BoostingToTheFinishWinsAndStoresTheResult) {
    vv::Prefs::setInt("hearts", 3);
    load();
    boostUntilTheEnd(40);
    ASSERT_TRUE(session().win);
    EXPECT_TRUE(active("Canvas/PopupWin"));
    EXPECT_FALSE(active("Canvas/HUD"));
    // The test road boosted end to end: a mean shown speed of 10 m/s, too short a road for the
    // scene's start thresholds (two stars want 3 + 8000 / (100 × samples) m/s): one star.
    int stars = 0;
    // The session holds three star objects whatever the result; the rating is how many of them are
    // switched on.
    for (const auto& star : session().p_Stars) stars += star->activeSelf() ? 1 : 0;
    EXPECT_EQ(stars, 1);
    // The result is stored under index 0, the road just ridden, while cur_level has moved on to 1.
    // The score in the store and the one on the popup must agree.
    EXPECT_EQ(vv::Prefs::getInt("cur_level"), 1);
    EXPECT_EQ(vv::Prefs::getInt("level_0_stars"), 1);
    EXPECT_EQ(vv::Prefs::getInt("level_0_score"), 1000);
    EXPECT_EQ(engine.find("Canvas/PopupWin/Score")->getComponent<vv::Text>()->text, "1000");
}

TEST_F(RideSceneTest, BoostHeldThroughTheFinishPutsTheRocketOutBehindTheWinPopup) {
    load();
    // boostUntilTheEnd is no use here, since it lifts the finger as soon as the ride ends.
    input.queuePointerDown({1000, 360});
    for (int f = 0; f < 40 * 60 && !session().win; ++f) engine.runFrame(1.0 / 60);
    ASSERT_TRUE(session().win);
    runSeconds(0.5); // the finger still down
    const DravoController& cart = *session().dravoController;
    EXPECT_FALSE(cart.isForce);
    EXPECT_FALSE(cart.particles->gameObject().activeSelf()) << "the flame";
    EXPECT_FALSE(engine.find("Dravo")->getComponent<ride::DravoSounds>()->aus1->isPlaying()) << "the rocket loop";
    // Sampled half a second after the win and compared exactly 180 frames later, so even a slow
    // drift of the camera fails.
    const vv::Vector3 camera = engine.find("CameraRig/RideCamera")->transform().position();
    runSeconds(3);
    EXPECT_EQ(engine.find("CameraRig/RideCamera")->transform().position(), camera) << "the camera stays put";
}

TEST_F(RideSceneTest, AStallShowsTheLossPopupAndRetryRidesAgain) {
    vv::Prefs::setInt("hearts", 3);
    load();
    // Set after the load, which builds the cart anew. With so little stamina the boost gives out
    // long before the finish, and the ride ends in a loss.
    session().dravoController->stamina = 2;
    boostUntilTheEnd(30);
    ASSERT_TRUE(session().die);
    // The popup and its screenshot are checked half a second after the loss, not on the frame of
    // the loss itself.
    runSeconds(0.5);
    EXPECT_TRUE(active("Canvas/PopupLoose"));
    EXPECT_TRUE(active("Canvas/PopupLoose/Screenshot"));
    click("Canvas/PopupLoose/Retry");
    EXPECT_FALSE(session().die) << "a new ride";
    // From 3 hearts the first load leaves 2, and the ride begun by Retry leaves 1.
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 1) << "each ride takes a heart";
}

TEST_F(RideSceneTest, TheTutorialShowsOverTheFirstRideOnlyAndTheRideGoesOnUnderIt) {
    vv::Prefs::setInt("hearts", 3);
    load();
    EXPECT_TRUE(active("Canvas/HUD/Tutorial"));
    // Stored as soon as the tutorial is shown, not when it is over, so the reload at the end of
    // the test finds it already seen.
    EXPECT_EQ(vv::Prefs::getInt("tutorial"), 1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    // Held down while the tutorial lies over the screen: a win is possible only if the overlay
    // lets the touches through.
    boostUntilTheEnd(40);
    EXPECT_TRUE(session().win) << "the touches reached the cart";
    runSeconds(8);
    EXPECT_FALSE(active("Canvas/HUD/Tutorial"));
    load();
    EXPECT_FALSE(active("Canvas/HUD/Tutorial"));
}

TEST_F(RideSceneTest, PauseStopsTimeAndResumeStartsIt) {
    load();
    // The cart must have landed first, because the case of interest is a grounded cart that keeps
    // updating while time stands still.
    runSeconds(1); // on its wheels by now
    click("Canvas/HUD/Pause");
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    // Frames go on running at time scale 0, which gives the cart's code 30 chances to set the
    // scale back.
    runSeconds(0.5);
    EXPECT_TRUE(active("Canvas/PopupPause"));
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "the cart on the ground does not undo the pause";
    click("Canvas/PopupPause/Resume");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(RideSceneTest, MenuWithoutALevelMenuRidesAgainAndNextLevelAfterTheLastRoadToo) {
    vv::Prefs::setInt("hearts", 3);
    load();
    boostUntilTheEnd(40);
    ASSERT_TRUE(session().win);
    runSeconds(0.5);
    // With a single road there is no next one, so the same road is ridden again. Hearts go 3, 2
    // after the load, 3 for moving on, and 2 once the new ride has started.
    click("Canvas/PopupWin/NextLevel");
    EXPECT_FALSE(session().win) << "the only road again";
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 2) << "a heart back for moving on, one taken by the ride";
    click("Canvas/HUD/Pause");
    runSeconds(0.5);
    // Pressed while time is stopped, so this also checks that leaving the pause popup by the menu
    // button sets the scale back to 1.
    click("Canvas/PopupPause/Menu");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "mainScene");
}

// Runs on the game's own registered scenes, unlike the fixture with the single test road. The
// level menu exists here, so buttons that lead to it really change the scene.
class MainSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        content::registerScenes(engine);
    }

    // The carrier a level menu leaves behind, choosing the road of that index.
    void carry(int level) { levelSelected::carry(engine, level); }
};

TEST_F(MainSceneTest, HoldsEveryRoadAndRidesTheFirstWithoutACarrier) {
    ASSERT_TRUE(engine.loadSceneNow("mainScene"));
    engine.runFrame(1.0 / 60);
    // This message marks the start without a carrier, in which the first road is chosen.
    EXPECT_TRUE(log.contains("level script not found = editor mode ,testing"));
    ASSERT_EQ(session().Roads.size(), static_cast<size_t>(track::kRoadCount));
    for (int i = 0; i < track::kRoadCount; ++i) {
        const auto& road = session().Roads[static_cast<size_t>(i)];
        // Names count from 1 and indices from 0: the road at index 0 is "[Level1]".
        EXPECT_EQ(road->name(), "[Level" + std::to_string(i + 1) + "]");
        EXPECT_TRUE(road->compareTag("road"));
        EXPECT_EQ(road->activeSelf(), i == 0);
        // The preview flies along the road's local z: its pieces lie along it.
        const vv::GameObject& last = road->child(road->childCount() - 1);
        // Both checks hold together only if the road's root is turned so that its local +z points
        // along the world's -x, the way the cart rides.
        EXPECT_GT(last.transform().localPosition().z, 50.0f) << road->name();
        EXPECT_LT(last.transform().position().x, -50.0f) << road->name();
    }
    // Time for the cart to drop onto its wheels and settle. Nothing is pressed, so it should then
    // stand still at its rest height.
    runSeconds(1.5);
    const DravoController& cart = *session().dravoController;
    EXPECT_FALSE(cart.isFly());
    for (const auto& wheel : cart.wheels) EXPECT_TRUE(wheel->isGrounded());
    EXPECT_NEAR(cart.transform().position().y, content::cart::kRestHeight, 0.05f) << "on the start platform";
    EXPECT_LT(cart.rb->velocity().length(), 0.05f);
}

TEST_F(MainSceneTest, TheCarrierChoosesTheRoad) {
    // The carrier has to exist before the load, because the session picks its road as the scene
    // starts.
    carry(2);
    engine.loadSceneNow("mainScene");
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(session().CurLevel, 2);
    for (int i = 0; i < track::kRoadCount; ++i)
        EXPECT_EQ(session().Roads[static_cast<size_t>(i)]->activeSelf(), i == 2);
    // The label counts from 1, so index 2 reads "Level 3".
    EXPECT_EQ(engine.find("Canvas/HUD/Level")->getComponent<vv::Text>()->text, "Level 3");
}

TEST_F(MainSceneTest, PauseMenuFadesToTheLevelMenuKeepingTheCarrier) {
    vv::Prefs::setInt("hearts", 2);
    carry(1);
    load();
    click("Canvas/HUD/Pause");
    runSeconds(0.3);
    click("Canvas/PopupPause/Menu");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(log.contains("pressed"));
    EXPECT_EQ(engine.activeScene().name(), "mainScene") << "fading out first";
    // The fade spreads over many frames: after the click's single frame the ride scene is still
    // active, and 72 frames later the menu has replaced it.
    runSeconds(1.2);
    EXPECT_EQ(engine.activeScene().name(), "Levels");
    // The carrier outlives the change of scene, and the menu comes with one of its own. Just one
    // may remain, and it must be the one that still holds level 1.
    ASSERT_EQ(engine.findGameObjectsWithTag("lvl").size(), 1u) << "the menu's own carrier gave way";
    EXPECT_EQ(engine.findWithTag("lvl")->getComponent<levelSelected>()->level, 1);
    EXPECT_EQ(engine.find("Canvas/HeartsPanel/Hearts")->getComponent<vv::Text>()->text, "1");
}

TEST_F(MainSceneTest, NextLevelMovesOnToTheNextRoadAndAfterTheLastToTheLevelMenu) {
    vv::Prefs::setInt("hearts", 5);
    // Starts on the last road but one, so the first NextLevel has a road to go to and the second
    // has none.
    carry(track::kRoadCount - 2);
    load();
    for (const char* expected : {"mainScene", "Levels"}) {
        // Ends the ride as won without riding it, which keeps the test independent of the shape of
        // these roads.
        session().SetWinStatus();
        runSeconds(0.5);
        click("Canvas/PopupWin/NextLevel");
        engine.runFrame(1.0 / 60);
        EXPECT_EQ(engine.activeScene().name(), expected);
        if (std::string(expected) == "mainScene") {
            EXPECT_EQ(session().CurLevel, track::kRoadCount - 1) << "the last road";
        }
    }
    EXPECT_EQ(engine.findWithTag("lvl")->getComponent<levelSelected>()->level, track::kRoadCount - 1);
    // Hearts go 5, 4 after the load, 5 for moving on and 4 as the last road starts. Leaving that
    // road for the menu neither takes nor gives one.
    EXPECT_EQ(vv::Prefs::getInt("hearts"), 4) << "two rides, one heart back for moving on";
}

} // namespace
} // namespace velvane::content::scenes
