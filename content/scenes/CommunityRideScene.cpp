#include "content/scenes/CommunityRideScene.h"

#include "content/Assets.h"
#include "content/scenes/BuilderScene.h"
#include "content/scenes/CommunityScenes.h"
#include "content/scenes/ProofWatch.h"
#include "content/scenes/RideScene.h"
#include "content/scenes/UiParts.h"
#include "content/scenery/Weathers.h"
#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "ride/replay/RideRecorder.h"
#include "sharing/AuthorNameLevel.h"
#include "sharing/BuildCustomLevelsForGame.h"

namespace velvane::content {

void buildCommunityRideScene(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    // First, as on the built-in roads: a proof's replay puts the random state and clocks back here.
    scene.createObject("RideRecorder").addComponent<ride::RideRecorder>().weather = scenery::backdropWeather();
    track::registerModuleTemplates(engine);
    vv::GameObject& level = builderLevelParent(scene);

    auto& build = scene.createObject("BuildLevel").addComponent<sharing::BuildCustomLevelsForGame>();
    build.LevelParent = level;
    build.modules = placeableModules(engine);

    scenes::RideSceneOptions options;
    options.sceneName = kCommunityRideScene;
    options.soundsFolder = assetPath("sounds");
    options.communityRide = true;
    if (engine.hasScene(kCommunityLevelsScene)) options.menuScene = kCommunityLevelsScene;
    const scenes::RideScene ride = scenes::buildRideScene(scene, {&level}, options);
    // The author under the level label for the whole ride; the win popup's line is the ride
    // manager's own (a component on the hidden popup would start only at the win, over it).
    vv::Text& author = scenes::parts::text(*ride.hud.hud, "Author", "", {{420, 60}, {104, -78}, {0, 1}}, 22,
                                           vv::TextAnchor::MiddleLeft);
    author.gameObject().addComponent<sharing::AuthorNameLevel>();
    scenes::addProofWatch(scene, *ride.hud.hud);
}

} // namespace velvane::content
