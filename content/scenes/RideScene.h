#pragma once
// Everything of a built-in ride around roads already in the scene (one per level, in level
// order, each with its modules as direct children): the day sky and the sun, distant scenery,
// the cart with its rider on the start platform, the ride camera, the ride manager on "sm"
// with its HUD controller and loss screenshot, the pickup collector and the ride's screen
// (see RideHud.h), all wired together. "mainScene" builds its thirty roads, then calls this.
#include <filesystem>
#include <string>
#include <vector>

#include "content/cart/CartTemplate.h"
#include "content/scenes/RideHud.h"
#include "platform/math/Vector.h"

namespace vv {
class GameObject;
class Scene;
} // namespace vv
namespace velvane::ride {
class CameraFollow;
class Collector;
class SessionManager;
class UI_controller;
} // namespace velvane::ride

namespace velvane::content::scenes {

// The scene values that decide how the ride feels, in one place.
struct RideTuning {
    // Seconds of boost on a full bar are capacity / staminaCoef: 100 / 8 = 12.5 s at level 0,
    // enough for the climbs of a road when the descents are coasted.
    float staminaCoef = 8;
    // Start values of the star thresholds. Three stars need a mean displayed speed above
    // 6 + maxScoreStart / (100 × samples), two above 3 + minScoreStart / (100 × samples): on
    // road 1 (about 20 samples) 13.5 and 7 m/s, on road 10 (about 80) 7.9 and 4 m/s. A careful
    // ride of road 1 earns two stars, a bold one three; the long roads' descents make them fast.
    int maxScoreStart = 15000;
    int minScoreStart = 8000;
    // Where the cart starts: on the roads' start platform (its top at y = 0, x in [−10, 0]).
    vv::Vector3 cartStart{-4, content::cart::kRestHeight + 0.02f, 0};
    // The camera beside the track at +z, looking along −z: the road runs to the screen's right.
    vv::Vector3 cameraOffset{0, 2.2f, 10.5f};
    float cameraPitch = 7; // degrees down
    // Added to the follow position: the camera leads the cart so the road ahead is in view.
    vv::Vector3 cameraLead{-3.5f, 0.3f, 0};
    // Interpolation factor per frame is smooth × 0.1 while no finger is down.
    float cameraSmooth = 1.5f;
};

struct RideSceneOptions {
    std::string sceneName = "mainScene"; // what Retry (and Menu without a level menu) loads
    std::filesystem::path soundsFolder;   // the ride's clips (assets/sounds)
    RideTuning tuning;
    // The builder's test ride: a test-level cart, the ride manager in builder mode, and the
    // popups' Retry and Menu left for the builder to wire.
    bool builderTestRide = false;
    // A community level: the ride manager in community mode, no next level.
    bool communityRide = false;
    std::string menuScene; // what Menu loads; empty: "Levels" where it exists
};

struct RideScene {
    ride::SessionManager* session = nullptr;
    ride::UI_controller* hudController = nullptr;
    ride::CameraFollow* camera = nullptr;
    ride::Collector* collector = nullptr;
    content::cart::Cart cart;
    RideHud hud;
};

RideScene buildRideScene(vv::Scene& scene, const std::vector<vv::GameObject*>& roads, const RideSceneOptions& options);

} // namespace velvane::content::scenes
