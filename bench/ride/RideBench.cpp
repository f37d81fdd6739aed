// A 60 s ride of road 10 headless with the autopilot — the whole game: scene, cart, HUD,
// sounds, input through the scripted player's finger — against the bare-Bullet cart of the
// physics benchmark in the same run. Printed: each one's cost per physics step and the ride's
// ratio to it (goal: at most 1.3), and how many times faster than real time the ride runs
// (goal: at least 1000 on one core). The game's own cost is its frames; the autopilot stands
// in for a player's finger, so its looking and planning are timed apart, in the whole ride.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/Platform.h"
#include "app/RideAutopilot.h"
#include "bench/physics/BenchTrack.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "ride/levelSelected.h"

namespace {

constexpr double kRideSeconds = 60;

void rideRoad10(benchmark::State& state, bool framesOnly) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    vv::log::setEchoToStdout(false);
    double steps = 0, simulated = 0, timed = 0;
    for (auto _ : state) {
        vv::Engine engine;
        std::string error;
        auto platform = velvane::Platform::create(engine, {true, 1280, 720}, error);
        content::registerScenes(engine);
        vv::GameObject& carrier = engine.persistentScene().createObject("levelSelected");
        carrier.setTag("lvl");
        carrier.addComponent<levelSelected>().level = 9;
        engine.loadSceneNow("mainScene");
        const long long firstStep = vv::PhysicsWorld::current()->stepCount();
        const double firstTime = engine.time().realtimeSinceStartup;
        double frames = 0;
        const auto start = std::chrono::steady_clock::now();
        velvane::rideWithAutopilot(engine, &platform->actions(),
                                   nlohmann::json{{"policy", "autopilot"}, {"max_seconds", kRideSeconds}}, &frames);
        const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double seconds = framesOnly ? frames : whole;
        state.SetIterationTime(seconds);
        timed += seconds;
        steps += static_cast<double>(vv::PhysicsWorld::current()->stepCount() - firstStep);
        simulated += engine.time().realtimeSinceStartup - firstTime;
        engine.shutdown();
    }
    const double rides = static_cast<double>(state.iterations());
    state.counters["steps"] = steps / rides;
    state.counters["simulated_s"] = simulated / rides;
    state.counters["x_realtime"] = timed > 0 ? simulated / timed : 0;
}

void RideRoad10GameFrames(benchmark::State& state) { rideRoad10(state, true); }
BENCHMARK(RideRoad10GameFrames)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(3);

void RideRoad10WithAutopilot(benchmark::State& state) { rideRoad10(state, false); }
BENCHMARK(RideRoad10WithAutopilot)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(3);

void BareBulletCartOnTrack(benchmark::State& state) { benchtrack::bareCartOnTrack(state, true); }
BENCHMARK(BareBulletCartOnTrack)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchtrack::StepRatioReporter reporter("RideRoad10GameFrames");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
