/*
 * Ties each scene name to the function that fills the scene. Builders that take just the scene are
 * handed over directly, while a lambda adapts the others. The order matters for the first entry
 * alone, which is the start scene, so new scenes belong below it.
 */
#include "content/Scenes.h"

#include "content/scenes/BackdropScene.h"
#include "content/scenes/BuilderScene.h"
#include "content/scenes/CommunityRideScene.h"
#include "content/scenes/CommunityScenes.h"
#include "content/scenes/DemoScene.h"
#include "content/scenes/LevelsScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/RatingConsoleScene.h"
#include "content/scenes/SnapScenes.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"

namespace velvane::content {

void registerScenes(vv::Engine& engine) {
    // The level menu is the start scene.
    engine.registerScene("Levels", [](vv::Scene& scene) { buildLevelsScene(scene); });
    // The lambda adds the road count, which this builder needs besides the scene.
    engine.registerScene("mainScene", [](vv::Scene& scene) { buildMainScene(scene, track::kRoadCount); });
    // An empty builder: the scene gets no objects from here.
    engine.registerScene("Boot", [](vv::Scene&) {});
    engine.registerScene("Demo", buildDemoScene);
    engine.registerScene("Backdrop", buildBackdropScene);
    engine.registerScene("SnapLab", buildSnapLabScene);
    engine.registerScene("SnapVehicle", buildSnapVehicleScene);
    engine.registerScene("Builder", buildBuilderScene);
    engine.registerScene("SnapTest", buildSnapTestScene);
    // Constants name these two scenes, so changing a constant's text renames the registration with
    // it.
    engine.registerScene(kCommunityRideScene, buildCommunityRideScene);
    engine.registerScene(kCommunityLevelsScene, buildCommunityLevelsScene);
    engine.registerScene("CommunityShelf", buildCommunityShelfScene);
    engine.registerScene("RatingConsole", buildRatingConsoleScene);
}

} // namespace velvane::content
