#pragma once
// The Bullet side of the physics world and of each physics component. Only the physics
// module's own sources include this header.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/backend/BulletMath.h"
#include "platform/physics/backend/ContactTracker.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {
class Engine;
class GameObject;
} // namespace vv

namespace vv::backend {

using detail::PhysicsAccess;

// The user pointer of every Bullet object we create.
struct ObjectInfo {
    Collider* collider = nullptr; // the collider of a standalone object
    Rigidbody* body = nullptr;    // the body of a compound, or the body a trigger follows
    int layer = 0;
    bool trigger = false;
    bool compound = false; // a body's compound: parts are its children by index
    bool dynamic = false;  // a non-kinematic body
};

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btTriangleInfoMap> edges; // smooths contacts on a mesh's inner edges
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<int> triangleMap; // mesh triangle kept → its index in the source mesh
    float volume = 0; // m³; a body's mass spreads over its colliders by volume
    Vector3 center;   // offset of the shape from the object's origin, local units
};

// Builds the collider's shape at the given world scale (convex when it goes on a body); false,
// with a log line, for a degenerate shape or a collider without one (a wheel).
bool buildShape(const Collider& collider, BuiltShape& out, Vector3 worldScale, bool onBody);

enum class ColliderMode : uint8_t {
    Unplaced,   // waiting for the next refresh
    Standalone, // its own object: static, or a trigger following its body
    Child,      // a child shape of its body's compound
    Wheel,      // rays only
    Skipped,    // degenerate shape; retried when its settings change
};

struct ColliderState {
    ColliderMode mode = ColliderMode::Unplaced;
    Rigidbody* owner = nullptr;
    BuiltShape shape;
    Vector3 builtScale;
    std::unique_ptr<btRigidBody> object;
    ObjectInfo info;
    bool dirty = true; // shape settings changed
    int watch = -1;    // index in WorldImpl::watches while placed
};

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty = std::make_unique<btEmptyShape>();
    btTransform com = btTransform::getIdentity(); // body frame within the object's frame
    btVector3 inertiaPerKg{0.4f, 0.4f, 0.4f};
    ObjectInfo info;
    std::vector<Collider*> children;  // compound children by index
    std::vector<BuiltShape> retired;  // shapes still referenced by the compound until rebuilt
    std::vector<WheelCollider*> wheels;
    int groundedWheels = 0;
    uint64_t signature = 0;
    unsigned frameVersion = 1;
    bool compoundDirty = true;
    bool inWorld = false;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    bool writeKinematicPose = false;
    btVector3 preStepVelocity{0, 0, 0};
    bool wasActive = false;
    bool badStateLogged = false;
};

// What a joint type needs to make and drive its constraint.
struct JointBuild {
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr; // the fixed body for a joint to the world
    btTransform frameA = btTransform::getIdentity(); // joint frame in each body's frame, x = axis
    btTransform frameB = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
    // The joint kind's work of every step before the solver, or nullptr for none.
    void (*drive)(const Joint& joint, JointBuild& build, float dt) = nullptr;
};

// How a joint's frame is laid out: its second axis (local, or world when inWorldSpace) and
// whether the constraint takes the two bodies the other way round.
struct JointFrame {
    Vector3 secondaryAxis{0, 1, 0};
    bool inWorldSpace = false;
    bool swapBodies = false;
};
JointFrame jointFrame(const Joint& joint);
// Makes the constraint of the joint's kind from the frames in build and sets its drive.
void buildConstraint(const Joint& joint, JointBuild& build);

struct JointState {
    JointBuild build;
    bool built = false;
    bool broken = false;
    bool dirty = true;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    unsigned versionA = 0;
    unsigned versionB = 0;
    // Rotation of the joint frame relative to the connected body (or the world) when first built.
    bool haveReference = false;
    Rigidbody* referenceBody = nullptr;
    Quaternion reference;
    Quaternion referenceBasis;
    bool anchorKnown = false;
    Vector3 anchorUsed;
};

// Which pairs of layers (0..31) collide; every pair does until told otherwise.
struct LayerMatrix {
    uint32_t ignored[32] = {}; // bit b of ignored[a]: layers a and b do not collide
    bool collide(int a, int b) const { return !((ignored[a] >> b) & 1u); }
};

// Bullet's pair filter: layers, the rule that at least one side moves, and no pairs within a body.
struct OverlapFilter : btOverlapFilterCallback {
    explicit OverlapFilter(const LayerMatrix& matrix) : layers(&matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    const LayerMatrix* layers;
};

// Bullet's world with its two per-step passes over every object narrowed to the objects that can
// move by themselves; static ones get their boxes refreshed by us when their transforms move.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    void addMover(btRigidBody& object) { movers.push_back(&object); }
    void removeMover(btRigidBody& object);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    std::vector<btRigidBody*> movers; // bodies and the triggers that follow them
};

// A placed collider whose transform chain is watched for moves, kept in one tight array.
struct Watch {
    const GameObject* object;
    const GameObject* stop; // the owner's object for a compound child or a wheel
    uint64_t signature;
    int layer;
    Collider* collider;
};

// What one wheel's ray found in this step, before its forces are worked out.
struct WheelProbe {
    WheelCollider* wheel;
    Rigidbody* owner;
    Quaternion rotation;
    Vector3 up;
    bool hit;
    btVector3 point;
    btVector3 normal;
    float distance;
    const btCollisionObject* object;
    int part;
};

inline BodyState* stateOf(const Rigidbody& body) { return PhysicsAccess::state(body); }
inline ColliderState* stateOf(const Collider& collider) { return PhysicsAccess::state(collider); }
inline JointState* stateOf(const Joint& joint) { return PhysicsAccess::state(joint); }

bool pairAllowed(const ObjectInfo& a, const ObjectInfo& b, const LayerMatrix& layers);
const ObjectInfo* infoOf(const btCollisionObject* object);
// The collider behind a part of a Bullet object (the child index of a compound).
Collider* colliderOf(const ObjectInfo& info, int part);
// Changes whenever the object or one of its parents (up to stopAt, exclusive) moves, scales or
// changes parent.
uint64_t chainSignature(const GameObject& object, const GameObject* stopAt = nullptr);

struct WorldImpl {
    explicit WorldImpl(Engine& engine);
    ~WorldImpl();

    // Registration (WorldBodies.cpp).
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void bodySettingsChanged(Rigidbody& body, bool kinematicChanged);
    void colliderChanged(Collider& collider);

    // Bringing Bullet up to date (WorldBodies.cpp).
    void refresh(bool stepping);
    void resolveOwners();
    void syncColliders();
    void syncBodies(bool stepping, bool posesMayHaveMoved);
    void followObject(Rigidbody& body);   // takes up a pose or layer set on the object
    void prepareStep(Rigidbody& body);    // a pending move, and what the step compares with
    void rebuildBody(Rigidbody& body);
    void applyBodySettings(Rigidbody& body, bool readd);
    void writeBack();
    Rigidbody* findOwner(const Collider& collider) const;
    void place(Collider& collider);
    void unplace(Collider& collider);
    bool poseStandalone(Collider& collider);
    void detachAll();
    void watch(Collider& collider, const GameObject* stop);
    void unwatch(Collider& collider);
    void refreshFilters();

    // Joints (WorldJoints.cpp).
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void buildJoints();
    void stepJoints(float dt);
    void checkBrokenJoints();
    void releaseJointsOf(Rigidbody& body);
    void dropConstraint(Joint& joint);

    // Wheels (WorldWheels.cpp).
    void stepWheels(float dt);

    // Queries (WorldQueries.cpp).
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);
    float rayLength(const Ray& ray, float maxDistance) const;

    // The step (PhysicsWorld.cpp).
    void step(float dt);
    void noteArrival() {
        ++addedSinceRebalance;
        stepsSinceArrivals = 0;
    }
    void rebalanceAfterArrivals();

    Engine& engine;
    btDefaultCollisionConfiguration config;
    btGjkEpaPenetrationDepthSolver depthSolver;
    btConvexConvexAlgorithm::CreateFunc multipoint{&depthSolver};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerMatrix layers;
    OverlapFilter filter{layers};
    ContactTracker contacts;
    std::vector<WheelProbe> wheelProbes; // of the step being taken, kept for its capacity

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Watch> watches;
    std::vector<Joint*> joints;
    std::vector<WheelCollider*> wheels;
    bool ownersDirty = false;         // a body came or went: every collider's owner may change
    std::vector<Collider*> pending;   // colliders to (re)place at the next refresh
    // The edit clock when poses were last compared: while it stands still, nothing moved.
    unsigned long long scannedAtEdit = ~0ull;
    // Nothing waits to be built since the last refresh; with the edit clock standing still
    // too, a query needs no refresh at all.
    bool settled = false;
    void unsettle() { settled = false; }
    static constexpr int kRebalanceAfter = 64; // objects added
    static constexpr int kSettleSteps = 4;     // steps before Bullet has filed them all
    int addedSinceRebalance = 0;
    int stepsSinceArrivals = 0;
    long long steps = 0;
};

} // namespace vv::backend
