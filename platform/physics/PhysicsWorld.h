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
// Destroying the world detaches every component from it.
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector.h"

namespace vv {

class Engine;
class Rigidbody;
class Collider;
class Joint;
namespace detail {
struct WorldImpl;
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

    void fixedStep(Engine& engine, float dtSeconds) override;

    // --- Internal: used by the components and the queries ---
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    // Brings Bullet up to date with the scene (before a query or a read of derived values).
    void sync();
    detail::WorldImpl& impl() { return *m_impl; }

private:
    Engine& m_engine;
    std::unique_ptr<detail::WorldImpl> m_impl;
    static PhysicsWorld* s_current;
};

} // namespace vv
