#include "content/scenes/MainScene.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builder/levelfile/LevelFileCache.h"
#include "content/Assets.h"
#include "content/scenes/RideScene.h"
#include "content/scenery/Weathers.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "ride/replay/RideRecorder.h"
#include "snapping/JoineryScene.h"

namespace velvane::content {
namespace {

// 60 m of straight road after every finish: the cart coasts to a stop on it.
constexpr int kRunOutPieces = 6;

common::CustomLevel levelOf(vv::Engine& engine, int roadNumber) {
    const auto file = track::levelFile(roadNumber);
    auto read = builder::levelfile::readFileCached(file);
    if (read) return std::move(read).value();
    vv::log::warning("mainScene: " + file.string() + " cannot be used (" + read.reason() +
                     "); road " + std::to_string(roadNumber) + " is built from its recipe");
    return track::builtInLevel(engine, roadNumber);
}

// Turns the road object so that its local +z runs along the road (world −x), keeping every
// module where it is: the ride camera's preview flies along the road's local z.
void alignAlongLocalZ(vv::GameObject& road) {
    struct Pose {
        vv::GameObject* module;
        vv::Vector3 position;
        vv::Quaternion rotation;
    };
    std::vector<Pose> poses;
    for (vv::GameObject* module : road.children())
        poses.push_back({module, module->transform().position(), module->transform().rotation()});
    road.transform().setRotation(vv::Quaternion::euler(0, -90, 0));
    for (const Pose& p : poses) p.module->transform().setPositionAndRotation(p.position, p.rotation);
}

} // namespace

void buildMainScene(vv::Scene& scene, int roadCount) {
    vv::Engine& engine = scene.engine();
    // First, so that a replay puts the random state and the clocks back before anything draws.
    scene.createObject("RideRecorder").addComponent<ride::RideRecorder>().weather = scenery::backdropWeather();
    track::registerModuleTemplates(engine);
    // The roads' modules are snapping pieces: the scene's own settings keep the ride's log quiet.
    scene.createObject("Joinery SceneData").addComponent<snapping::JoineryScene>().showDebugMessages = false;
    std::vector<vv::GameObject*> roads;
    for (int n = 1; n <= std::min(roadCount, track::kRoadCount); ++n) {
        vv::GameObject& road = track::buildRoad(engine, scene, levelOf(engine, n), "[Level" + std::to_string(n) + "]");
        track::addRunOut(engine, road, kRunOutPieces);
        alignAlongLocalZ(road);
        roads.push_back(&road);
    }
    scenes::RideSceneOptions options;
    options.sceneName = "mainScene";
    options.soundsFolder = assetPath("sounds");
    scenes::buildRideScene(scene, roads, options);
}

} // namespace velvane::content
