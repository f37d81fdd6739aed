// One frame of the level menu "Levels" at 1280x720 off-screen (its thirty decorated buttons,
// pager, counters and panels, the menu's components running), beside the same canvas with
// the menu's behaviour stripped: the same images, texts and kit buttons as plain UI objects.
// The ratio is what the menu's components cost over showing what they built. "Finished" waits for
// the picture (one pixel read back); CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "content/scenes/LevelsScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

namespace {

// What is left of a UI object once the menu's behaviour is taken away: its rectangle, its
// graphics and the kit's control on it.
bool plain(const vv::Component& c) {
    return dynamic_cast<const vv::Graphic*>(&c) || dynamic_cast<const vv::RectTransform*>(&c) ||
           dynamic_cast<const vv::Selectable*>(&c) ||
           dynamic_cast<const vv::Canvas*>(&c) || dynamic_cast<const vv::RectMask*>(&c) ||
           dynamic_cast<const vv::Camera*>(&c);
}

void strip(vv::Engine& engine, vv::GameObject& object) {
    std::vector<vv::Component*> behaviour;
    for (const auto& c : object.components())
        if (!plain(*c)) behaviour.push_back(c.get());
    for (vv::Component* c : behaviour) engine.destroyImmediate(*c);
    for (vv::GameObject* child : object.children()) strip(engine, *child);
}

struct Stage {
    std::unique_ptr<vv::SettingsStore> store = vv::SettingsStore::inMemory();
    vv::Engine engine;
    std::unique_ptr<vv::GraphicsDevice> device;
    std::unique_ptr<vv::RenderSystem> render;
    std::unique_ptr<vv::InputSystem> input;
    std::unique_ptr<vv::UiSystem> ui;
    std::unique_ptr<vv::UiOverlay> overlay;

    explicit Stage(bool menu) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        vv::log::setEchoToStdout(false);
        vv::Prefs::install(store.get(), nullptr);
        // A player part-way: open, new and locked buttons with stars, and no welcome panel.
        vv::Prefs::setInt("cur_level", 6);
        vv::Prefs::setInt("InfoViewedNew", 1);
        for (int n = 0; n < 6; ++n) vv::Prefs::setInt("level_" + std::to_string(n) + "_stars", 1 + n % 3);
        device = vv::GraphicsDevice::create(vv::GraphicsMode::Headless, 1280, 720);
        render = std::make_unique<vv::RenderSystem>(engine, *device);
        input = std::make_unique<vv::InputSystem>(engine);
        ui = std::make_unique<vv::UiSystem>(engine, *input);
        overlay = std::make_unique<vv::UiOverlay>(engine, *render);
        engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene, 30); });
        engine.loadSceneNow("Levels");
        engine.createObject("Camera").addComponent<vv::Camera>();
        engine.runFrames(30); // decorated, counted up, the pager at rest
        if (!menu)
            for (vv::GameObject* root : engine.activeScene().rootObjects()) strip(engine, *root);
    }

    ~Stage() {
        engine.shutdown();
        overlay.reset();
        ui.reset();
        input.reset();
        render.reset();
        vv::Prefs::install(nullptr, nullptr);
    }

    void finish() {
        vv::Texture2D pixel(1, 1);
        pixel.readPixels({640, 360, 1, 1});
        benchmark::DoNotOptimize(pixel.getPixel(0, 0));
    }
};

void run(benchmark::State& state, bool menu) {
    Stage stage(menu);
    if (!stage.device->hasGl()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    for (auto _ : state) {
        stage.engine.runFrame(1.0 / 60);
        stage.finish();
    }
}

void PlainCanvasFrameFinished(benchmark::State& state) { run(state, false); }
void LevelsFrameFinished(benchmark::State& state) { run(state, true); }

BENCHMARK(PlainCanvasFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsFrameFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
