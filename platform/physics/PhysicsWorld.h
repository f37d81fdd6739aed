#pragma once
// The physics system: one per engine, created after the engine and destroyed before it
// (PhysicsWorld physics(engine);). It joins the engine's systems and, in every fixed step,
//   1. places colliders, bodies and joints added, moved or changed since the last step,
//   2. computes wheel and joint forces,
//   3. advances the simulation by exactly the step's dt (scaled seconds),
//   4. writes dynamic bodies' poses into their transforms,
//   5. delivers collision and trigger enter/stay/exit to the components of both objects,
//      sorted by the colliders' creation order.
// Components register themselves when enabled; a world made after them adopts the active ones.
// Destroying the world detaches every component from it. The world also owns the layer
// collision matrix: a new world starts with every pair of layers colliding.
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/Physics.h"

namespace vv {

class Engine;
namespace backend {
struct WorldImpl;
}
namespace detail {
struct PhysicsAccess;
}

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live world, or nullptr.
    static PhysicsWorld* current();

    Vector3 gravity() const;
    void setGravity(Vector3 metresPerSecondSquared);
    // Number of steps taken so far.
    long long stepCount() const;

    // Layers 0..31; out-of-range layers are logged and ignored (and never ignored when asked).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // The queries of Physics:: on this world.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);

    void fixedStep(Engine& engine, float dtSeconds) override;

private:
    friend struct detail::PhysicsAccess;

    Engine& m_engine;
    std::unique_ptr<backend::WorldImpl> m_impl;
    static thread_local PhysicsWorld* s_current;
};

} // namespace vv
