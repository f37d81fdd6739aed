// What the thirty built-in roads cost against fewer, headless in one run:
//   LoadMainScene/30 against LoadMainScene/10: loading "mainScene" with every road, and with
//     the first ten only (goal: a ratio of at most 3.3);
//   PhysicsStep/30 against PhysicsStep/1: one physics step of a cart rolling down road 1 with
//     the 29 other roads built and inactive, and with road 1 alone (goal: at most 1.05).
// Pin it to one core (taskset -c N) and compare the ratios, not the times.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessGame.h"
#include "content/scenes/MainScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"

namespace {

// A headless game whose "roads<N>" scene is "mainScene" with its first N roads.
class Game : public benchgame::HeadlessGame {
public:
    Game() {
        for (int roads : {1, 10, 30})
            engine().registerScene("roads" + std::to_string(roads),
                                   [roads](vv::Scene& scene) { velvane::content::buildMainScene(scene, roads); });
    }
};

vv::Rigidbody* cart() {
    const velvane::ride::SessionManager* session = velvane::ride::SessionManager::instance.get();
    const velvane::ride::DravoController* controller = session ? session->dravoController.get() : nullptr;
    return controller ? controller->rb.get() : nullptr;
}

void LoadMainScene(benchmark::State& state) {
    Game game;
    const std::string scene = "roads" + std::to_string(state.range(0));
    for (auto _ : state) game.engine().loadSceneNow(scene);
}
BENCHMARK(LoadMainScene)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Repetitions(3);

void PhysicsStep(benchmark::State& state) {
    Game game;
    vv::Engine& engine = game.engine();
    engine.loadSceneNow("roads" + std::to_string(state.range(0)));
    engine.runFrames(30); // the ride has begun, the cart rests on the start
    vv::PhysicsWorld* world = vv::PhysicsWorld::current();
    vv::Rigidbody* body = cart();
    if (!world || !body) {
        state.SkipWithError("no physics world or no cart");
        return;
    }
    vv::Transform& placed = body->transform();
    const vv::Vector3 start = placed.position();
    const vv::Quaternion upright = placed.rotation();
    constexpr float kStep = 0.02f;
    constexpr int kStepsARun = 300; // six seconds down the road, then back to the start
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % kStepsARun == 0) {
            state.PauseTiming();
            placed.setPositionAndRotation(start, upright);
            body->setVelocity({-12, 0, 0});
            state.ResumeTiming();
        }
        world->fixedStep(engine, kStep);
    }
}
BENCHMARK(PhysicsStep)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
