#include "content/Scenes.h"

#include "content/scenes/DemoScene.h"
#include "platform/core/Engine.h"

namespace content {

void registerScenes(vv::Engine& engine) {
    // An empty start scene until the game's own scenes are registered before it.
    engine.registerScene("Boot", [](vv::Scene&) {});
    engine.registerScene("Demo", buildDemoScene);
}

} // namespace content
