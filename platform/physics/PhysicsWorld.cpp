#include "platform/physics/PhysicsWorld.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

PhysicsWorld* PhysicsWorld::s_current = nullptr;

namespace {

// Two touching surfaces use the average of their friction and of their bounciness.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

// Contacts on a triangle mesh take the mesh's own normal near edges shared by two triangles, so
// a body sliding over the seam of two triangles is not kicked sideways.
bool smoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                     const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    else if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    return true;
}

} // namespace

namespace detail {

WorldImpl::WorldImpl(Engine& e) : engine(e) {
    // A new contact between flat-sided shapes (boxes, hulls, mesh triangles) starts with several
    // points, not one, so that a box landing flat on a mesh does not tip over its first point.
    // Round shapes keep one point: perturbing them would offset it and set them spinning.
    multipoint.m_numPerturbationIterations = 3;
    multipoint.m_minimumPointsPerturbationThreshold = 3;
    const int flat[] = {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE};
    for (int a : flat)
        for (int b : flat)
            if (!(a == BOX_SHAPE_PROXYTYPE && b == BOX_SHAPE_PROXYTYPE) &&
                !(a == TRIANGLE_SHAPE_PROXYTYPE && b == TRIANGLE_SHAPE_PROXYTYPE))
                dispatcher.registerCollisionCreateFunc(a, b, &multipoint);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // We update the boxes of static objects ourselves when they move.
    world.setForceUpdateAllAabbs(false);
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gContactAddedCallback = smoothMeshEdges;
}

WorldImpl::~WorldImpl() {
    detachAll();
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
    gContactAddedCallback = nullptr;
}

void WorldImpl::step(float dt) {
    refresh(true);
    stepWheels(dt);
    stepJoints(dt);
    // One internal step of exactly dt: Bullet's own fixed step would run the clock slow.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    rebalanceAfterArrivals();
    writeBack();
    checkBrokenJoints();
    contacts.gather(dispatcher);
    contacts.dispatch();
}

void WorldImpl::rebalanceAfterArrivals() {
    // Objects come in one by one as a scene is built, and Bullet files the ones at rest into
    // its tree of still objects one by one too, a step or two later: a road laid out in order
    // makes a lopsided tree that every ray and pair test then walks. Once many have come and
    // settled, the tree is rebuilt balanced.
    if (addedSinceRebalance < kRebalanceAfter) return;
    if (++stepsSinceArrivals < kSettleSteps) return;
    broadphase.optimize();
    addedSinceRebalance = 0;
    stepsSinceArrivals = 0;
}

} // namespace detail

PhysicsWorld::PhysicsWorld(Engine& engine) : m_engine(engine), m_impl(std::make_unique<detail::WorldImpl>(engine)) {
    assert(!s_current && "one physics world at a time");
    s_current = this;
    engine.addSystem(*this);
    // Adopt the physics components that became active before the world existed.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    engine.forEachActiveObject([&](GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) bodies.push_back(rb);
            if (auto* collider = dynamic_cast<Collider*>(c.get())) colliders.push_back(collider);
            if (auto* joint = dynamic_cast<Joint*>(c.get())) joints.push_back(joint);
        }
    });
    for (Rigidbody* rb : bodies) addBody(*rb);
    for (Collider* c : colliders) addCollider(*c);
    for (Joint* j : joints) addJoint(*j);
}

PhysicsWorld::~PhysicsWorld() {
    m_impl->detachAll();
    if (Engine::exists() && &Engine::current() == &m_engine) m_engine.removeSystem(*this);
    s_current = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return s_current; }

Vector3 PhysicsWorld::gravity() const { return detail::fromBt(m_impl->world.getGravity()); }

void PhysicsWorld::setGravity(Vector3 g) {
    if (!detail::isFinite(g)) return;
    m_impl->world.setGravity(detail::toBt(g));
    for (Rigidbody* rb : m_impl->bodies) m_impl->applyBodySettings(*rb, false);
}

long long PhysicsWorld::stepCount() const { return m_impl->steps; }

void PhysicsWorld::fixedStep(Engine&, float dtSeconds) {
    if (!(dtSeconds > 0)) return;
    m_impl->step(dtSeconds);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (!body.state()) m_impl->addBody(body);
}
void PhysicsWorld::removeBody(Rigidbody& body) { m_impl->removeBody(body); }
void PhysicsWorld::addCollider(Collider& collider) {
    if (!collider.state()) m_impl->addCollider(collider);
}
void PhysicsWorld::removeCollider(Collider& collider) { m_impl->removeCollider(collider); }
void PhysicsWorld::addJoint(Joint& joint) {
    if (!joint.state()) m_impl->addJoint(joint);
}
void PhysicsWorld::removeJoint(Joint& joint) { m_impl->removeJoint(joint); }
void PhysicsWorld::sync() { m_impl->refresh(false); }

} // namespace vv
