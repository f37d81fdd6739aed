// One four-wheeled cart driving over a 200-module static track, stepped through our components
// (Engine::runFrame with the PhysicsWorld) against the same world stepped by bare Bullet with its
// own raycast vehicle, in the same run. Bare Bullet runs twice: with its default of refreshing
// every static box each step, and with that switched off as our world does. The ratios of our
// cost per step to each are printed at the end (goal: at most 1.15 × bare Bullet).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {

constexpr int kModules = 200;
constexpr float kModuleLength = 4.0f;
constexpr float kStep = 0.02f;
constexpr int kStepsPerRide = 400; // 8 s of driving, then the cart goes back to the start
constexpr float kMass = 200;
constexpr float kMotorTorque = 30;
constexpr float kWheelRadius = 0.3f;
constexpr float kTravel = 0.2f;
const vv::Vector3 kStart{3, 0.7f, 0};

struct Module {
    vv::Vector3 center;
    float degrees;
};

// Gentle hills in the x-y plane, modules laid end to end.
std::vector<Module> track() {
    std::vector<Module> modules;
    vv::Vector3 at{-2, 0, 0};
    for (int i = 0; i < kModules; ++i) {
        const float degrees = 6.0f * std::sin(static_cast<float>(i) * 0.25f);
        const float a = degrees * vv::mathf::kDeg2Rad;
        const vv::Vector3 dir{std::cos(a), std::sin(a), 0};
        const vv::Vector3 down{std::sin(a), -std::cos(a), 0};
        modules.push_back({at + dir * (kModuleLength * 0.5f) + down * 0.25f, degrees});
        at += dir * kModuleLength;
    }
    return modules;
}

const vv::Vector3 kWheelPositions[4] = {{-0.6f, -0.1f, 0.7f}, {0.6f, -0.1f, 0.7f}, {-0.6f, -0.1f, -0.7f}, {0.6f, -0.1f, -0.7f}};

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

// ---------------------------------------------------------------- bare Bullet

// The vehicle's ray test, exact on large boxes and blind to the chassis.
class ExactRaycaster : public btVehicleRaycaster {
public:
    ExactRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : m_world(world), m_chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), self(self) {
                m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self;
        } ray(from, to, &m_chassis);
        m_world.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btDynamicsWorld& m_world;
    const btRigidBody& m_chassis;
};

btTransform pose(vv::Vector3 p, vv::Quaternion q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)); }

void bareCartOnTrack(benchmark::State& state, bool refreshStaticBoxes) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(refreshStaticBoxes);

    btBoxShape moduleShape(btVector3(kModuleLength * 0.5f, 0.25f, 3));
    std::vector<std::unique_ptr<btRigidBody>> modules;
    for (const Module& m : track()) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &moduleShape);
        info.m_startWorldTransform = pose(m.center, vv::Quaternion::euler(0, 0, m.degrees));
        modules.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(modules.back().get());
    }

    btBoxShape hull(btVector3(0.5f, 0.2f, 1.0f));
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform::getIdentity(), &hull);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(kMass, inertia);
    const btTransform start = pose(kStart, vv::Quaternion::euler(0, 90, 0));
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
    info.m_startWorldTransform = start;
    btRigidBody chassis(info);
    chassis.setLinearFactor(btVector3(1, 1, 0));
    chassis.setAngularFactor(btVector3(0, 0, 1));
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);

    ExactRaycaster raycaster(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 20000 / kMass;
    tuning.m_suspensionDamping = 2000 / kMass;
    tuning.m_suspensionCompression = 2000 / kMass;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_frictionSlip = 1.0f;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    for (const vv::Vector3& p : kWheelPositions) {
        vehicle.addWheel(btVector3(p.x, p.y, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius, tuning,
                         p.z > 0);
    }
    for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.applyEngineForce(kMotorTorque / kWheelRadius, i);
    world.addAction(&vehicle);

    world.stepSimulation(kStep, 0, kStep);
    float distance = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerRide; ++i) world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        distance = chassis.getWorldTransform().getOrigin().x() - kStart.x;
        chassis.setWorldTransform(start);
        chassis.setInterpolationWorldTransform(start);
        chassis.setLinearVelocity(btVector3(0, 0, 0));
        chassis.setAngularVelocity(btVector3(0, 0, 0));
        chassis.clearForces();
        vehicle.resetSuspension();
        state.ResumeTiming();
    }
    state.counters["steps"] = kStepsPerRide;
    state.counters["metres"] = distance;

    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& m : modules) world.removeRigidBody(m.get());
}

void BareBulletCartOnTrack(benchmark::State& state) { bareCartOnTrack(state, true); }
BENCHMARK(BareBulletCartOnTrack)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BareBulletCartOnTrackStaticBoxesIdle(benchmark::State& state) { bareCartOnTrack(state, false); }
BENCHMARK(BareBulletCartOnTrackStaticBoxesIdle)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Prints the cost per step of each benchmark (the best of its repetitions, the least disturbed by
// other work on the machine) and our ratio to each bare Bullet run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const auto steps = run.counters.find("steps");
            if (steps == run.counters.end() || steps->second.value <= 0) continue;
            const double perStep = run.GetAdjustedRealTime() / steps->second.value;
            const std::string name = run.run_name.function_name;
            const auto known = m_perStep.find(name);
            if (known == m_perStep.end() || perStep < known->second) m_perStep[name] = perStep;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = m_perStep.find("ComponentsCartOnTrack");
        if (ours == m_perStep.end()) return;
        for (const auto& [name, perStep] : m_perStep) {
            std::printf("%-40s %8.2f us/step\n", name.c_str(), perStep);
            if (name != ours->first) std::printf("  ours / this: %.3f\n", ours->second / perStep);
        }
    }

private:
    std::map<std::string, double> m_perStep;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
