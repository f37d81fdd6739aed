#include "content/Scenes.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"

namespace velvane::content {

void registerScenes(vv::Engine& engine) {
    // The ride of the built-in levels is the start scene until the level menu comes before it.
    engine.registerScene("mainScene", buildMainScene);
    engine.registerScene("Boot", [](vv::Scene&) {});
    engine.registerScene("Demo", buildDemoScene);
}

} // namespace velvane::content
