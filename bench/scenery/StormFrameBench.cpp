// A frame of the "Backdrop" showcase (a 256-row sky painted each frame, stars, three looping
// hill layers, the weather with rain splashing on the front hills through real physics rays)
// against an empty scene's frame, in the same run. "Update" runs the engine alone, no drawing;
// "Finished" draws 1280x720 off-screen and waits for the picture (on a software rasteriser that
// includes the drawing itself). CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include "bench/support/OffscreenUi.h"
#include "content/scenery/Weathers.h"
#include "content/scenes/BackdropScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {

constexpr int kWarmupFrames = 120; // two seconds: the strips are built and the rain is falling

void fill(vv::Engine& engine, const char* weather) {
    if (!weather) {
        engine.createObject("Camera").addComponent<vv::Camera>();
        return;
    }
    velvane::content::scenery::setRunWeather(weather);
    velvane::content::buildBackdropScene(engine.activeScene());
}

void update(benchmark::State& state, const char* weather) {
    vv::log::setEchoToStdout(false);
    vv::Engine engine;
    vv::PhysicsWorld physics(engine);
    fill(engine, weather);
    engine.runFrames(kWarmupFrames);
    for (auto _ : state) engine.runFrame(1.0 / 60);
    engine.shutdown();
}

void finished(benchmark::State& state, const char* weather) {
    benchui::OffscreenUi stage;
    vv::PhysicsWorld physics(stage.engine);
    fill(stage.engine, weather);
    benchui::runFinishedFrames(state, stage, kWarmupFrames);
}

void EmptyUpdate(benchmark::State& state) { update(state, nullptr); }
void BackdropClearUpdate(benchmark::State& state) { update(state, "clear"); }
void BackdropStormUpdate(benchmark::State& state) { update(state, "storm"); }
void EmptyFrameFinished(benchmark::State& state) { finished(state, nullptr); }
void BackdropStormFrameFinished(benchmark::State& state) { finished(state, "storm"); }

BENCHMARK(EmptyUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BackdropClearUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BackdropStormUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(BackdropStormFrameFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
