// One whole frame at 1280x720 off-screen: the demo scene (lit, soft shadows, generated mesh,
// particles, sky, UI panel) under a UI of 1,000 images, beside an empty frame (one camera,
// no UI) in the same run. "Finished" waits for the picture (one pixel read back), which on a
// software rasteriser includes the drawing itself; CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/scenes/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr int kSprites = 1000;

struct Stage {
    vv::Engine engine;
    std::unique_ptr<vv::GraphicsDevice> device;
    std::unique_ptr<vv::RenderSystem> render;
    std::unique_ptr<vv::InputSystem> input;
    std::unique_ptr<vv::UiSystem> ui;
    std::unique_ptr<vv::UiOverlay> overlay;

    explicit Stage(bool demo) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        vv::log::setEchoToStdout(false);
        device = vv::GraphicsDevice::create(vv::GraphicsMode::Headless, 1280, 720);
        render = std::make_unique<vv::RenderSystem>(engine, *device);
        input = std::make_unique<vv::InputSystem>(engine);
        ui = std::make_unique<vv::UiSystem>(engine, *input);
        overlay = std::make_unique<vv::UiOverlay>(engine, *render);
        if (!demo) {
            engine.createObject("Camera").addComponent<vv::Camera>();
            return;
        }
        velvane::content::buildDemoScene(engine.activeScene());
        vv::GameObject& canvas = vv::ui::makeCanvas(engine.activeScene(), "Sprites", -1).gameObject();
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>(i % 40) * 32.0f - 620.0f;
            const float y = static_cast<float>(i / 40) * 28.0f - 340.0f;
            vv::Color color = vv::Color::fromHSV(static_cast<float>(i % 97) / 97.0f, 0.5f, 0.9f);
            color.a = 0.5f;
            vv::ui::makeImage(canvas, "Sprite", color, {{24, 20}, {x, y}});
        }
    }

    ~Stage() {
        engine.shutdown();
        overlay.reset();
        ui.reset();
        input.reset();
        render.reset();
    }

    void finish() {
        vv::Texture2D pixel(1, 1);
        pixel.readPixels({640, 360, 1, 1});
        benchmark::DoNotOptimize(pixel.getPixel(0, 0));
    }
};

void run(benchmark::State& state, bool demo) {
    Stage stage(demo);
    if (!stage.device->hasGl()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    stage.engine.runFrames(3);
    for (auto _ : state) {
        stage.engine.runFrame(1.0 / 60);
        stage.finish();
    }
}

void EmptyFrameFinished(benchmark::State& state) { run(state, false); }
void DemoPlus1000SpritesFinished(benchmark::State& state) { run(state, true); }

BENCHMARK(EmptyFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoPlus1000SpritesFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
