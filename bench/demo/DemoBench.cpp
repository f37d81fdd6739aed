// One whole frame at 1280x720 off-screen: the demo scene (lit, soft shadows, generated mesh,
// particles, sky, UI panel) under a UI of 1,000 images, beside an empty frame (one camera,
// no UI) in the same run. "Finished" waits for the picture (one pixel read back), which on a
// software rasteriser includes the drawing itself; CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include "bench/support/OffscreenUi.h"
#include "content/scenes/DemoScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace {

constexpr int kSprites = 1000;

// The demo scene under the sprites' canvas, or one camera alone.
struct Stage : benchui::OffscreenUi {
    explicit Stage(bool demo) {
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
};

void run(benchmark::State& state, bool demo) {
    Stage stage(demo);
    benchui::runFinishedFrames(state, stage, 3);
}

void EmptyFrameFinished(benchmark::State& state) { run(state, false); }
void DemoPlus1000SpritesFinished(benchmark::State& state) { run(state, true); }

BENCHMARK(EmptyFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoPlus1000SpritesFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
