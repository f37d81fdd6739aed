/*
 * Builds a chain of static boxes, drives a Bullet raycast vehicle along it under a benchmark's
 * clock, and turns the timings into cost per physics step. bareCartOnTrack places the modules from
 * track(), then times whole rides, putting the cart back off the clock. Its "steps" counter is the
 * link to the reporter: ReportRuns divides a ride's time by it and keeps the lowest figure per
 * benchmark, and Finalize compares those once the runs are over. runWithStepRatios ties the parts
 * together for an executable's main.
 */
#include "bench/physics/BenchTrack.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace benchtrack {

// Gentle hills in the x-y plane, modules laid end to end.
std::vector<Module> track() {
    std::vector<Module> modules;
    // The running joint between modules, on the driving surface rather than at the boxes' middles.
    vv::Vector3 at{-2, 0, 0};
    for (int i = 0; i < kModules; ++i) {
        const float degrees = 6.0f * std::sin(static_cast<float>(i) * 0.25f);
        const float a = degrees * vv::mathf::kDeg2Rad;
        const vv::Vector3 dir{std::cos(a), std::sin(a), 0};
        const vv::Vector3 down{std::sin(a), -std::cos(a), 0};
        // Half a length along and half the 0.5 thickness down puts the top face on the joint, so
        // neighbouring tops meet at any tilt. For i = 0 the tilt is 0: the centre is (0, -0.25, 0)
        // and the next joint (2, 0, 0).
        modules.push_back({at + dir * (kModuleLength * 0.5f) + down * 0.25f, degrees});
        at += dir * kModuleLength;
    }
    return modules;
}

namespace {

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
                // Dropped before the narrow phase, so a wheel can't take its own chassis for the
                // ground.
                return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self;
        } ray(from, to, &m_chassis);
        m_world.rayTest(from, to, ray);
        // Null tells the vehicle that this wheel has no ground under it.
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

btTransform pose(vv::Vector3 p, vv::Quaternion q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

} // namespace

void bareCartOnTrack(benchmark::State& state, bool refreshStaticBoxes) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static bodies sleep, so with false Bullet skips their bounding boxes in each step; with true
    // it recomputes them all.
    world.setForceUpdateAllAabbs(refreshStaticBoxes);

    btBoxShape moduleShape(btVector3(kModuleLength * 0.5f, 0.25f, 3));
    std::vector<std::unique_ptr<btRigidBody>> modules;
    for (const Module& m : track()) {
        // Mass 0 makes the body static.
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
    // The quarter turn about y points the cart's forward axis, local z, along world x, the way the
    // track runs.
    const btTransform start = pose(kStart, vv::Quaternion::euler(0, 90, 0));
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassisShape, inertia);
    info.m_startWorldTransform = start;
    btRigidBody chassis(info);
    // Together with the angular factor this keeps the cart in the x-y plane: no sideways drift,
    // and only pitching about world z.
    chassis.setLinearFactor(btVector3(1, 1, 0));
    chassis.setAngularFactor(btVector3(0, 0, 1));
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);

    ExactRaycaster raycaster(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet multiplies the suspension force by the chassis mass, so the spring and damper figures
    // are divided by it here: 20000 / 200 = 100.
    tuning.m_suspensionStiffness = 20000 / kMass;
    tuning.m_suspensionDamping = 2000 / kMass;
    tuning.m_suspensionCompression = 2000 / kMass;
    tuning.m_maxSuspensionTravelCm = kTravel * 100;
    tuning.m_frictionSlip = 1.0f;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    for (const vv::Vector3& p : kWheelPositions) {
        vehicle.addWheel(btVector3(p.x, p.y, p.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kWheelRadius,
                         tuning, p.z > 0);
    }
    // Torque over radius is the push at the rim: 30 / 0.3 = 100 N per wheel. The vehicle keeps it
    // between steps, so setting it once, after the wheels exist, lasts for all rides.
    for (int i = 0; i < vehicle.getNumWheels(); ++i) vehicle.applyEngineForce(kMotorTorque / kWheelRadius, i);
    world.addAction(&vehicle);

    // Zero substeps makes Bullet advance by exactly the time given, one step per call. This first
    // one runs before the clock starts.
    world.stepSimulation(kStep, 0, kStep);
    float distance = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStepsPerRide; ++i) world.stepSimulation(kStep, 0, kStep);
        state.PauseTiming();
        // Must be read before the cart is moved back; the counter ends up with the last ride's
        // distance.
        distance = chassis.getWorldTransform().getOrigin().x() - kStart.x;
        chassis.setWorldTransform(start);
        chassis.setInterpolationWorldTransform(start);
        // Without clearing the velocities, the next ride would set off at the speed the last one
        // ended with.
        chassis.setLinearVelocity(btVector3(0, 0, 0));
        chassis.setAngularVelocity(btVector3(0, 0, 0));
        chassis.clearForces();
        vehicle.resetSuspension();
        state.ResumeTiming();
    }
    state.counters["steps"] = kStepsPerRide;
    state.counters["metres"] = distance;

    // The bodies are declared after the world and so destroyed before it; taking them out first
    // leaves it no dangling pointers.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& m : modules) world.removeRigidBody(m.get());
}

void StepRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Repetitions also yield aggregate rows such as mean and median, which must not compete
        // for the minimum.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        const auto steps = run.counters.find("steps");
        if (steps == run.counters.end() || steps->second.value <= 0) continue;
        // Time per iteration, in the benchmark's own unit, over steps per iteration: a ride of
        // 4000 us with 400 steps gives 10.
        const double perStep = run.GetAdjustedRealTime() / steps->second.value;
        // The bare function name carries no argument or repetition suffix, so all repetitions
        // share one entry and it can equal m_ours.
        const std::string name = run.run_name.function_name;
        const auto known = m_perStep.find(name);
        if (known == m_perStep.end() || perStep < known->second) m_perStep[name] = perStep;
    }
}

void StepRatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const auto ours = m_perStep.find(m_ours);
    // When the command line filters our benchmark out there is nothing to compare with, and no
    // summary is printed.
    if (ours == m_perStep.end()) return;
    for (const auto& [name, perStep] : m_perStep) {
        std::printf("%-40s %8.2f us/step\n", name.c_str(), perStep);
        // Below 1 means ours is cheaper: 9 us against 10 prints 0.900.
        if (name != ours->first) std::printf("  ours / this: %.3f\n", ours->second / perStep);
    }
}

int runWithStepRatios(int argc, char** argv, const std::string& ours) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever remains is a mistake and ends
    // the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    StepRatioReporter reporter(ours);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchtrack
