// One four-wheeled cart driving over a 200-module static track, stepped through our components
// (Engine::runFrame with the PhysicsWorld) against the same world stepped by bare Bullet with its
// own raycast vehicle, in the same run. Bare Bullet runs twice: with its default of refreshing
// every static box each step, and with that switched off as our world does. The ratios of our
// cost per step to each are printed at the end (goal: at most 1.15 × bare Bullet).
#include <benchmark/benchmark.h>

#include "bench/physics/BenchTrack.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace benchtrack;

// ---------------------------------------------------------------- through our components

void ComponentsCartOnTrack(benchmark::State& state) {
    vv::Engine engine;
    vv::PhysicsWorld physics(engine);
    engine.setFixedDeltaTime(kStep);
    vv::GameObject& root = engine.createObject("track");
    for (const Module& m : track()) {
        vv::GameObject& module = engine.createObject("module", &root);
        module.transform().setPositionAndRotation(m.center, vv::Quaternion::euler(0, 0, m.degrees));
        module.addComponent<vv::BoxCollider>().setSize({kModuleLength, 0.5f, 6});
    }
    vv::GameObject& cart = engine.createObject("cart");
    const vv::Quaternion facing = vv::Quaternion::euler(0, 90, 0);
    cart.transform().setPositionAndRotation(kStart, facing);
    cart.addComponent<vv::BoxCollider>().setSize({1.0f, 0.4f, 2.0f});
    vv::Rigidbody& body = cart.addComponent<vv::Rigidbody>();
    body.setMass(kMass);
    body.setConstraints(vv::RigidbodyConstraints::FreezePositionZ | vv::RigidbodyConstraints::FreezeRotationX |
                        vv::RigidbodyConstraints::FreezeRotationY);
    for (const vv::Vector3& p : kWheelPositions) {
        vv::GameObject& w = engine.createObject("wheel", &cart);
        w.transform().setLocalPosition(p);
        auto& wheel = w.addComponent<vv::WheelCollider>();
        wheel.setRadius(kWheelRadius);
        wheel.setSuspensionDistance(kTravel);
        wheel.setSuspensionSpring({20000, 2000, 0.5f});
        wheel.setMotorTorque(kMotorTorque);
    }
    engine.runFrame(kStep);
    const long long first = physics.stepCount();
    float distance = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerRide; ++i) engine.runFrame(kStep);
        state.PauseTiming();
        distance = cart.transform().position().x - kStart.x;
        cart.transform().setPositionAndRotation(kStart, facing);
        body.setVelocity({});
        body.setAngularVelocity({});
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(physics.stepCount() - first) / static_cast<double>(state.iterations());
    state.counters["metres"] = distance;
}
BENCHMARK(ComponentsCartOnTrack)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BareBulletCartOnTrack(benchmark::State& state) { bareCartOnTrack(state, true); }
BENCHMARK(BareBulletCartOnTrack)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BareBulletCartOnTrackStaticBoxesIdle(benchmark::State& state) { bareCartOnTrack(state, false); }
BENCHMARK(BareBulletCartOnTrackStaticBoxesIdle)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) { return benchtrack::runWithStepRatios(argc, argv, "ComponentsCartOnTrack"); }
