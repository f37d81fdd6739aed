// The Bullet side of the world as a whole: its set-up and the order of work in a step.
#include "platform/physics/backend/WorldImpl.h"

#include <mutex>

namespace vv {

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

// Bullet's contact callbacks are process-wide: they are ours while any world lives (worlds may
// run at once on several threads) and Bullet's own again after the last one.
std::mutex g_callbacksLock;
int g_worlds = 0;

void holdCallbacks() {
    const std::lock_guard hold(g_callbacksLock);
    if (g_worlds++ > 0) return;
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gContactAddedCallback = smoothMeshEdges;
}

void releaseCallbacks() {
    const std::lock_guard hold(g_callbacksLock);
    if (--g_worlds > 0) return;
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
    gContactAddedCallback = nullptr;
}

} // namespace

namespace backend {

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
    holdCallbacks();
}

WorldImpl::~WorldImpl() {
    detachAll();
    releaseCallbacks();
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

} // namespace backend

} // namespace vv
