// One frame (1/60 s) of a 10,000-particle system with the modules effects use most (gravity,
// colour and size over lifetime, a collision plane), against a plain loop that only moves
// 10,000 structs under gravity: the gap is what the system's bookkeeping costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/particles/ParticleSystem.h"

namespace {

constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60.0f;

void BM_ParticleSystemFrame(benchmark::State& state) {
    vv::Random::shared().reseed(1);
    vv::Engine engine;
    auto& ps = engine.createObject("fx").addComponent<vv::ParticleSystem>();
    ps.stop(vv::ParticleStopBehavior::StopEmittingAndClear);
    ps.main.maxParticles = kParticles;
    ps.main.startLifetime = 1e9f;
    ps.main.startSpeed = vv::ParticleValue(1, 4);
    ps.main.gravityModifier = 0.2f;
    ps.main.simulationSpace = vv::ParticleSpace::World;
    ps.shape.type = vv::ParticleShapeType::Sphere;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color = vv::ParticleColor::gradient(
        vv::Gradient({{vv::Color::white(), 0}, {vv::Color::red(), 1}}, {{1, 0}, {0, 1}}));
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = vv::ParticleValue::curve(vv::AnimationCurve::linear(0, 1, 1, 0));
    ps.collision.enabled = true;
    ps.collision.planes = {vv::ParticlePlane{{0, -1e6f, 0}, vv::Vector3::up()}};
    ps.emit(kParticles);
    for (auto _ : state) {
        ps.simulate(kStep);
        benchmark::DoNotOptimize(ps.particles().data());
    }
    state.counters["particles"] = static_cast<double>(ps.particleCount());
}
BENCHMARK(BM_ParticleSystemFrame);

void BM_PlainStructLoop(benchmark::State& state) {
    struct Dot {
        vv::Vector3 position, velocity;
        float life;
    };
    std::vector<Dot> dots(kParticles, Dot{{}, {1, 2, 0}, 1e9f});
    const vv::Vector3 g{0, -9.81f * 0.2f, 0};
    for (auto _ : state) {
        for (Dot& d : dots) {
            d.life -= kStep;
            d.velocity += g * kStep;
            d.position += d.velocity * kStep;
        }
        benchmark::DoNotOptimize(dots.data());
    }
}
BENCHMARK(BM_PlainStructLoop);

} // namespace

BENCHMARK_MAIN();
