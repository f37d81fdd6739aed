// Placing colliders and bodies in Bullet and keeping them in step with their transforms.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/EditClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

namespace {

// Bodies and standalone colliders share this group and mask, so these tell no pair apart; that is
// left to pairAllowed() and the layers.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// Linear and angular speeds below which Bullet starts counting a body as idle.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kRollingResistance = 0.005f; // metres of lever: resisting torque per unit of load

// Bullet's damping removes a fraction per second; drag removes about drag × dt per step.
float dampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

// Gives 1 for a free axis and 0 for a frozen one, for use as a Bullet factor: freezing just Y
// yields (1, 0, 1).
btVector3 freeAxes(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {hasFlag(set, x) ? 0.0f : 1.0f, hasFlag(set, y) ? 0.0f : 1.0f, hasFlag(set, z) ? 0.0f : 1.0f};
}

// World pose of a collider's shape: the object's pose moved by the scaled centre.
bool shapePose(const Collider& collider, Vector3& position, Quaternion& rotation) {
    // The centre is scaled before it is rotated. Centre (0, 1, 0) under a scale of 2 gives an
    // offset of (0, 2, 0), which then turns with the object. Callers must handle false, since the
    // outputs then hold non-finite values.
    const Transform& t = collider.transform();
    rotation = t.rotation();
    position = t.position() + rotation * scale(stateOf(collider)->shape.center, t.lossyScale());
    return isFinite(position) && isFinite(rotation);
}

} // namespace

// ------------------------------------------------------------------ registration

void WorldImpl::addBody(Rigidbody& rb) {
    // Read before the state is attached: from then on the getters answer from the new Bullet body,
    // which starts at rest.
    const Vector3 velocity = rb.velocity();
    const Vector3 angular = rb.angularVelocity();
    auto state = std::make_unique<BodyState>();
    state->info.body = &rb;
    // Hits on this body carry a child index, which colliderOf() turns back into a Collider.
    state->info.compound = true;
    state->info.layer = rb.gameObject().layer();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, state->empty.get(), btVector3(0.4f, 0.4f, 0.4f));
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(&state->info);
    world.addMover(*state->body);
    // The component now holds the raw pointer, and removeBody() deletes it.
    PhysicsAccess::setState(rb, state.release());
    bodies.push_back(&rb);
    // Puts the body into the world with an empty shape, because no collider names it as owner yet.
    // Colliders move over at the next refresh.
    rebuildBody(rb);
    BodyState& s = *stateOf(rb);
    // Must follow rebuildBody(), which applies the constraints and so sets the factors that mask
    // frozen axes.
    s.body->setLinearVelocity(toBt(velocity) * s.body->getLinearFactor());
    s.body->setAngularVelocity(toBt(angular) * s.body->getAngularFactor());
    // Colliders at or below this object may now belong to this body instead of one further up or
    // none.
    ownersDirty = true;
    unsettle();
}

void WorldImpl::removeBody(Rigidbody& rb) {
    BodyState* s = stateOf(rb);
    if (!s) return;
    // Joints go before the Bullet body they refer to is destroyed.
    releaseJointsOf(rb);
    for (Collider* c : colliders) {
        ColliderState& cs = *stateOf(*c);
        if (cs.owner != &rb) continue;
        // Done while the body state still exists, since unplace() reaches into it for shapes and
        // wheels. The colliders stay registered and find a new owner, or none, at the next
        // refresh.
        unplace(*c);
        pending.push_back(c);
    }
    if (s->inWorld) world.removeRigidBody(s->body.get());
    world.removeMover(*s->body);
    std::erase(bodies, &rb);
    // Must come before the state is cleared and deleted: the velocities are read from the live
    // body and kept in the component, so a later addBody() resumes with them.
    PhysicsAccess::keepVelocities(rb, fromBt(s->body->getLinearVelocity()), fromBt(s->body->getAngularVelocity()));
    PhysicsAccess::setState(rb, nullptr);
    delete s;
    ownersDirty = true;
    unsettle();
}

void WorldImpl::addCollider(Collider& collider) {
    PhysicsAccess::setState(collider, new ColliderState);
    colliders.push_back(&collider);
    // No shape is built yet. Placement waits for resolveOwners(), by which time the body above may
    // have been registered too.
    pending.push_back(&collider);
}

void WorldImpl::removeCollider(Collider& collider) {
    ColliderState* s = stateOf(collider);
    if (!s) return;
    unplace(collider);
    // Contact records are dropped while the collider is still registered.
    contacts.forget(collider);
    std::erase(colliders, &collider);
    // Removes repeated entries as well, since colliderChanged() can queue the same collider more
    // than once.
    std::erase(pending, &collider);
    PhysicsAccess::setState(collider, nullptr);
    delete s;
    unsettle();
}

void WorldImpl::colliderChanged(Collider& collider) {
    if (ColliderState* s = stateOf(collider)) {
        // The flag is needed besides the queue: with ownersDirty set, resolveOwners() clears
        // pending and finds changed colliders by this flag.
        s->dirty = true;
        pending.push_back(&collider);
    }
}

void WorldImpl::bodySettingsChanged(Rigidbody& rb, bool kinematicChanged) {
    if (!stateOf(rb)) return;
    // A switch between kinematic and dynamic takes the body out of the world and adds it again;
    // other settings are changed in place.
    applyBodySettings(rb, kinematicChanged);
    unsettle();
}

// ------------------------------------------------------------------ placement

Rigidbody* WorldImpl::findOwner(const Collider& collider) const {
    // The search starts at the collider's own object, so the nearest body wins. A Rigidbody
    // without live state is passed over and the next one up can become the owner.
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && stateOf(*rb)) return rb;
    return nullptr;
}

void WorldImpl::unplace(Collider& collider) {
    ColliderState& s = *stateOf(collider);
    // First, while the index stored in the state still points at this collider's watch.
    unwatch(collider);
    switch (s.mode) {
    case ColliderMode::Standalone:
        if (s.object) {
            // The object leaves Bullet's lists before it is destroyed, as Bullet keeps a plain
            // pointer to it.
            world.removeRigidBody(s.object.get());
            if (s.owner) world.removeMover(*s.object);
        }
        s.object.reset();
        break;
    case ColliderMode::Child:
        if (s.owner && stateOf(*s.owner)) {
            BodyState& b = *stateOf(*s.owner);
            // The body's compound still points at this shape. It is parked in retired until
            // rebuildBody() has replaced the compound, so Bullet does not read freed memory in
            // between.
            b.retired.push_back(std::move(s.shape));
            b.compoundDirty = true;
        }
        s.shape = {};
        break;
    case ColliderMode::Wheel:
        if (s.owner && stateOf(*s.owner)) {
            std::erase(stateOf(*s.owner)->wheels, static_cast<WheelCollider*>(&collider));
            // Losing the last wheel lets the body fall asleep again.
            applyBodySettings(*s.owner, false);
        }
        std::erase(wheels, static_cast<WheelCollider*>(&collider));
        break;
    default:
        break;
    }
    s.mode = ColliderMode::Unplaced;
    s.owner = nullptr;
}

void WorldImpl::place(Collider& collider) {
    // Clears any earlier placement, so this works for new and changed colliders alike and a
    // repeated call does no harm.
    unplace(collider);
    ColliderState& s = *stateOf(collider);
    GameObject& object = collider.gameObject();
    Rigidbody* owner = findOwner(collider);
    s.owner = owner;
    s.dirty = false;

    if (auto* wheel = dynamic_cast<WheelCollider*>(&collider)) {
        s.mode = ColliderMode::Wheel;
        if (!owner) {
            log::warning("WheelCollider on " + object.path() + " has no Rigidbody above it and does nothing");
            // Watched up to the root, so that moving the wheel under a Rigidbody is noticed and
            // places it again.
            watch(collider, nullptr);
            return;
        }
        stateOf(*owner)->wheels.push_back(wheel);
        wheels.push_back(wheel);
        // With a wheel present the chassis must no longer fall asleep.
        applyBodySettings(*owner, false);
        watch(collider, &owner->gameObject());
        return;
    }

    const Vector3 worldScale = object.transform().lossyScale();
    s.shape = {};
    // buildShape() is also told whether there is an owner. On failure nothing enters the world and
    // the collider counts as skipped.
    if (!isFinite(worldScale) || !buildShape(collider, s.shape, worldScale, owner != nullptr)) {
        s.shape = {};
        s.mode = ColliderMode::Skipped;
        return;
    }
    // syncColliders() compares against this to tell a change of scale, which needs a new shape,
    // from a mere move.
    s.builtScale = worldScale;

    // Solid colliders become parts of the body's compound. Triggers under a body stay separate
    // objects, because contact response is switched on or off for a whole Bullet object, not for
    // one part.
    if (owner && !collider.isTrigger()) {
        s.mode = ColliderMode::Child;
        // The chain stops at the owner, so the body can move without its parts looking changed.
        watch(collider, &owner->gameObject());
        stateOf(*owner)->compoundDirty = true;
        return;
    }

    s.mode = ColliderMode::Standalone;
    s.info = ObjectInfo{};
    s.info.collider = &collider;
    // Lets pairAllowed() keep a trigger from reporting the body it belongs to. The dynamic flag
    // stays false here.
    s.info.body = owner;
    s.info.layer = object.layer();
    s.info.trigger = collider.isTrigger();
    // Mass 0 makes the object static for Bullet; with an owner it becomes kinematic below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.shape.get());
    info.m_friction = collider.material().dynamicFriction;
    info.m_restitution = collider.material().bounciness;
    s.object = std::make_unique<btRigidBody>(info);
    int flags = s.object->getCollisionFlags();
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.shape.edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s.object->setCollisionFlags(flags);
    s.object->setUserPointer(&s.info);
    Vector3 position;
    Quaternion rotation;
    if (!shapePose(collider, position, rotation)) {
        // The object still enters the world, so that a later valid pose can be applied by
        // poseStandalone().
        log::warning("physics: " + object.path() + " has a non-finite pose; its collider waits at the origin");
        position = {};
        rotation = {};
    }
    s.object->setWorldTransform(toBt(position, rotation));
    // Both poses agree at the start, so no velocity is derived from a jump away from the origin.
    s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    world.addRigidBody(s.object.get(), kGroup, kMask);
    noteArrival();
    if (owner) {
        // Comes after the add, because Bullet puts objects with zero mass to sleep when they are
        // added, and a sleeping trigger would not follow its body.
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        world.addMover(*s.object);
    }
    // The whole chain up to the root counts, since this object's world pose depends on each
    // parent.
    watch(collider, nullptr);
}

void WorldImpl::watch(Collider& collider, const GameObject* stop) {
    const GameObject& object = collider.gameObject();
    // The index is taken before the push, so it names the new entry and unwatch() can find it
    // without a search.
    stateOf(collider)->watch = static_cast<int>(watches.size());
    watches.push_back(Watch{&object, stop, chainSignature(object, stop), object.layer(), &collider});
}

void WorldImpl::unwatch(Collider& collider) {
    ColliderState& s = *stateOf(collider);
    if (s.watch < 0) return;
    const size_t index = static_cast<size_t>(s.watch);
    // Swap and pop: the last watch fills the gap and its collider learns the new index. If this is
    // already the last one, it is assigned to itself, and the -1 below still has the final word.
    watches[index] = watches.back();
    stateOf(*watches[index].collider)->watch = static_cast<int>(index);
    watches.pop_back();
    s.watch = -1;
}

bool WorldImpl::poseStandalone(Collider& collider) {
    ColliderState& s = *stateOf(collider);
    Vector3 position;
    Quaternion rotation;
    if (!shapePose(collider, position, rotation)) {
        log::warning("physics: " + collider.gameObject().path() + " has a non-finite pose; its collider stays where it was");
        return false;
    }
    btRigidBody& object = *s.object;
    object.setWorldTransform(toBt(position, rotation));
    // With an owner the old interpolation pose is kept, so Bullet can work out a velocity from the
    // distance covered. Without one the object simply jumps.
    if (!s.owner) object.setInterpolationWorldTransform(object.getWorldTransform());
    // Objects without an owner are not movers, so updateAabbs() would miss them. Queries before
    // the next step also need the new bounds.
    world.updateSingleAabb(&object);
    return true;
}

void WorldImpl::resolveOwners() {
    if (ownersDirty) {
        ownersDirty = false;
        // The scan below covers the queue: new colliders are Unplaced, changed ones are dirty, and
        // the rest are compared by owner.
        pending.clear();
        for (Collider* c : colliders) {
            ColliderState& s = *stateOf(*c);
            if (s.mode == ColliderMode::Unplaced || s.dirty || findOwner(*c) != s.owner) place(*c);
        }
        return;
    }
    std::vector<Collider*> batch;
    // The queue is emptied before the work starts, so anything queued from here on waits for the
    // next pass.
    batch.swap(pending);
    for (Collider* c : batch)
        if (stateOf(*c)) place(*c);
}

void WorldImpl::syncColliders() {
    for (Watch& w : watches) {
        // A trigger under a moving body is followed through here as well, since its chain includes
        // the body's object.
        const uint64_t signature = chainSignature(*w.object, w.stop);
        const int layer = w.object->layer();
        if (signature == w.signature && layer == w.layer) continue;
        Collider& c = *w.collider;
        ColliderState& s = *stateOf(c);
        if (signature != w.signature) {
            w.signature = signature;
            // A new owner or a scale other than the built one needs a new shape or mode, not just
            // a new pose. Wheels skip the scale test, as place() records no builtScale for them.
            if (findOwner(c) != s.owner ||
                (s.mode != ColliderMode::Wheel && w.object->transform().lossyScale() != s.builtScale)) {
                // Queued instead of placed at once, because place() removes and adds watches and
                // would upset the loop over them.
                pending.push_back(&c);
                continue;
            }
            // A standalone object can be moved directly. A child's pose is baked into the
            // compound, so its body has to be rebuilt.
            if (s.mode == ColliderMode::Standalone) poseStandalone(c);
            else if (s.mode == ColliderMode::Child) stateOf(*s.owner)->compoundDirty = true;
        }
        if (layer != w.layer) {
            w.layer = layer;
            if (s.mode == ColliderMode::Standalone) {
                s.info.layer = layer;
                // Bullet filters a pair when it is found. A new proxy makes it find the pairs
                // again under the new layer.
                world.refreshBroadphaseProxy(s.object.get());
            }
        }
    }
}

// ------------------------------------------------------------------ bodies

void WorldImpl::rebuildBody(Rigidbody& rb) {
    BodyState& s = *stateOf(rb);
    // The body is about to leave the world and its centre of mass frame may move, so its joints
    // are released; refresh() calls buildJoints() after the rebuilds.
    releaseJointsOf(rb);
    // Kept in the same order as the compound's children, as colliderOf() uses a child index to
    // look up this list.
    s.children.clear();
    for (Collider* c : colliders)
        if (stateOf(*c)->mode == ColliderMode::Child && stateOf(*c)->owner == &rb) s.children.push_back(c);

    const Transform& t = rb.transform();
    const Vector3 bodyPosition = t.position();
    const Quaternion bodyRotation = t.rotation();
    const Quaternion toLocal = inverse(bodyRotation);
    const int count = static_cast<int>(s.children.size());

    auto compound = std::make_unique<btCompoundShape>(true, count);
    std::vector<btTransform> locals;
    std::vector<btScalar> masses;
    float totalVolume = 0;
    for (Collider* c : s.children) {
        Vector3 position;
        Quaternion rotation;
        if (!shapePose(*c, position, rotation)) {
            // A part with a non-finite pose sits at the body's origin, so that one bad transform
            // does not spoil the whole compound.
            position = bodyPosition;
            rotation = bodyRotation;
        }
        // Pose relative to the object for now; it is moved into the centre of mass frame once that
        // is known.
        locals.push_back(toBt(toLocal * (position - bodyPosition), toLocal * rotation));
        compound->addChildShape(locals.back(), stateOf(*c)->shape.shape.get());
        masses.push_back(std::max(stateOf(*c)->shape.volume, 0.0f));
        totalVolume += masses.back();
    }
    // Mass is shared out by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5. If no part has
    // volume, each gets an equal share. With no children the loop does not run, so count is not
    // divided by when it is 0.
    for (btScalar& m : masses) m = totalVolume > 0 ? rb.mass() * m / totalVolume : rb.mass() / static_cast<float>(count);

    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0.4f, 0.4f, 0.4f);
    inertia *= rb.mass();
    // Yields the centre of mass and the axes along which the inertia is diagonal, the form in
    // which Bullet stores inertia.
    if (count > 0) compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Replaces just the origin; the axes and inertia still come from the shapes.
    if (PhysicsAccess::hasExplicitCenterOfMass(rb)) principal.setOrigin(toBt(rb.centerOfMass()));
    const btTransform toPrincipal = principal.inverse();
    // Moves the parts the opposite way, so they keep their place in the world once the body's pose
    // includes com. The bounds are recalculated only on the last child to save work.
    for (int i = 0; i < count; ++i)
        compound->updateChildTransform(i, toPrincipal * locals[static_cast<size_t>(i)], i + 1 == count);
    s.com = principal;
    // Stored per kilogram, so a change of mass can be applied without rebuilding the compound.
    s.inertiaPerKg = isFinite(inertia) ? inertia / rb.mass() : btVector3(0.4f, 0.4f, 0.4f);
    s.inertiaPerKg.setMax(btVector3(0, 0, 0));

    // The shape is swapped while the body is outside the world, so Bullet builds its proxy and
    // pairs from the new one.
    if (s.inWorld) world.removeRigidBody(s.body.get());
    s.inWorld = false;
    s.body->setCollisionShape(count > 0 ? static_cast<btCollisionShape*>(compound.get()) : s.empty.get());
    // Order matters: the body already points at the new shape when the old compound is destroyed,
    // and the retired child shapes are freed last.
    s.compound = std::move(compound);
    s.retired.clear();
    if (count > 0) {
        // Bullet keeps one friction and one restitution per body, so the first child's material
        // speaks for the whole compound.
        const PhysicMaterial& material = s.children.front()->material();
        s.body->setFriction(material.dynamicFriction);
        s.body->setRestitution(material.bounciness);
    }
    // Round shapes get a trace of rolling resistance: without it Bullet's contact points, lagging
    // behind a rolling sphere or capsule, keep it rolling on flat ground forever.
    bool round = false;
    for (Collider* c : s.children) {
        const int type = stateOf(*c)->shape.shape->getShapeType();
        round = round || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    }
    s.body->setRollingFriction(round ? kRollingResistance : 0.0f);
    s.body->setSpinningFriction(round ? kRollingResistance : 0.0f);
    const btTransform pose = toBt(bodyPosition, bodyRotation) * s.com;
    s.body->setWorldTransform(pose);
    // Setting both poses makes this a placement, not a motion.
    s.body->setInterpolationWorldTransform(pose);
    s.compoundDirty = false;
    ++s.frameVersion;
    // The pose was just taken from the transform, so followObject() need not apply it again.
    s.signature = chainSignature(rb.gameObject());
    // The body re-enters the world in here, once its shape and pose are final.
    applyBodySettings(rb, true);
}

void WorldImpl::applyBodySettings(Rigidbody& rb, bool readd) {
    BodyState& s = *stateOf(rb);
    btRigidBody& body = *s.body;
    // Bullet sorts bodies into static and moving ones when they are added, and filters pairs then,
    // so a kinematic change needs a fresh add.
    if (readd && s.inWorld) {
        world.removeRigidBody(&body);
        s.inWorld = false;
    }
    const bool kinematic = rb.isKinematic();
    // Zero mass makes Bullet treat the body as immovable by contacts and forces.
    if (kinematic) body.setMassProps(0, btVector3(0, 0, 0));
    else body.setMassProps(rb.mass(), s.inertiaPerKg * rb.mass());
    // Read after setMassProps(), which sets or clears Bullet's static flag according to the mass.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // Drag 1 becomes damping 1 - 1/e, about 0.63, so roughly 37% of the speed is left after one
    // second without other forces.
    body.setDamping(dampingFromDrag(rb.drag()), dampingFromDrag(rb.angularDrag()));
    const RigidbodyConstraints c = rb.constraints();
    using RC = RigidbodyConstraints;
    body.setLinearFactor(freeAxes(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    body.setAngularFactor(freeAxes(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    const bool gravity = rb.useGravity() && !kinematic;
    // Without this flag Bullet would give the body world gravity again when it is added or when
    // world gravity changes.
    body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after the mass is set, because Bullet turns the acceleration into a force with the
    // current mass.
    body.setGravity(gravity ? world.getGravity() : btVector3(0, 0, 0));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous) {
        btVector3 min, max;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        // A quarter of the smallest extent: a 1 x 2 x 4 box gives 0.25. The floor of 0.01 keeps
        // the value above zero for flat shapes, since a threshold of 0 turns the sweep off.
        const float radius = 0.5f * std::max(0.01f, std::min({size.x(), size.y(), size.z()})) * 0.5f;
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(radius);
    } else {
        body.setCcdMotionThreshold(0);
    }
    // Set before the body is added, because adding it can already run the pair filter, which reads
    // this flag.
    s.info.dynamic = !kinematic;
    if (!s.inWorld) {
        world.addRigidBody(&body, kGroup, kMask);
        noteArrival();
        s.inWorld = true;
    }
    // Kinematic bodies follow their transforms; a vehicle's chassis must never fall asleep.
    if (kinematic || !s.wheels.empty()) body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    // Resets the idle timer and wakes a sleeping body so that it feels the new settings;
    // DISABLE_DEACTIVATION survives this call.
    body.activate(true);
}

void WorldImpl::syncBodies(bool stepping, bool posesMayHaveMoved) {
    for (Rigidbody* rb : bodies) {
        // Edits to the transform go in before prepareStep(), so a pending move target takes
        // precedence over them in the same step.
        if (posesMayHaveMoved) followObject(*rb);
        if (stepping) prepareStep(*rb);
    }
}

void WorldImpl::followObject(Rigidbody& rb) {
    BodyState& s = *stateOf(rb);
    btRigidBody& body = *s.body;
    const GameObject& object = rb.gameObject();
    if (object.layer() != s.info.layer) {
        s.info.layer = object.layer();
        world.refreshBroadphaseProxy(&body);
        body.activate(true); // what it touches may change: a body at rest must look again
    }
    // Runs up to the root, so moving a parent carries the body along as well.
    const uint64_t signature = chainSignature(object);
    if (signature == s.signature) return;
    // Stored before the finite check, so a bad pose is reported once per change and not on each
    // refresh.
    s.signature = signature;
    const Vector3 position = object.transform().position();
    const Quaternion rotation = object.transform().rotation();
    if (!isFinite(position) || !isFinite(rotation)) {
        log::warning("physics: " + object.path() + " was given a non-finite pose; its body stays where it was");
        return;
    }
    const btTransform pose = toBt(position, rotation) * s.com;
    body.setWorldTransform(pose);
    // A dynamic body is teleported; a kinematic one sweeps there in the next step.
    if (!rb.isKinematic()) body.setInterpolationWorldTransform(pose);
    body.activate(true);
    // Raycasts may come before the next step and search by these bounds.
    world.updateSingleAabb(&body);
}

void WorldImpl::prepareStep(Rigidbody& rb) {
    BodyState& s = *stateOf(rb);
    btRigidBody& body = *s.body;
    if (s.movePosition || s.moveRotation) {
        const btTransform current = body.getWorldTransform() * s.com.inverse();
        // A target given for just one half keeps the body's current value for the other: moving
        // the position leaves the rotation alone.
        const Vector3 position = s.movePosition.value_or(fromBt(current.getOrigin()));
        const Quaternion rotation = s.moveRotation.value_or(fromBt(current.getRotation()));
        const btTransform pose = toBt(position, rotation) * s.com;
        body.setWorldTransform(pose);
        // A dynamic body jumps to the target. A kinematic one keeps its old interpolation pose,
        // from which Bullet derives the velocity that pushes what it meets.
        if (!rb.isKinematic()) body.setInterpolationWorldTransform(pose);
        body.activate(true);
        s.movePosition.reset();
        s.moveRotation.reset();
        // Tells writeBack() that the move came from the body, so a kinematic object's transform
        // has to catch up.
        s.writeKinematicPose = true;
    }
    s.preStepVelocity = body.getLinearVelocity();
    // Taken after activate(), so a body woken by a move target counts as active.
    s.wasActive = body.isActive();
}

void WorldImpl::writeBack() {
    for (Rigidbody* rb : bodies) {
        BodyState& s = *stateOf(*rb);
        btRigidBody& body = *s.body;
        const bool dynamic = !rb->isKinematic();
        if (dynamic) {
            const btVector3 spin = body.getAngularVelocity();
            const float limit = rb->maxAngularVelocity();
            // Shortens the spin but keeps its axis: a limit of 7 and a spin of 14 scale it by 0.5.
            if (spin.length2() > limit * limit) body.setAngularVelocity(spin * (limit / spin.length()));
        }
        // A body that fell asleep during this step was still active at its start, so its final
        // pose is written too. Kinematic bodies normally follow their transform and write back
        // only after a move target.
        const bool moved = dynamic ? (s.wasActive || body.isActive()) : s.writeKinematicPose;
        s.writeKinematicPose = false;
        if (!moved) continue;
        // Takes the centre of mass offset off again, since the transform describes the object's
        // origin.
        const btTransform pose = body.getWorldTransform() * s.com.inverse();
        const Vector3 position = fromBt(pose.getOrigin());
        const Quaternion rotation = fromBt(pose.getRotation());
        Transform& t = rb->transform();
        if (!isFinite(position) || !isFinite(rotation) || !isFinite(body.getLinearVelocity()) ||
            !isFinite(body.getAngularVelocity())) {
            if (!s.badStateLogged)
                log::error("physics: the body of " + rb->gameObject().path() +
                           " went non-finite; it is put back where it was and stopped");
            s.badStateLogged = true;
            // The transform still holds the last pose written or set, so it serves as the way
            // back.
            const btTransform back = toBt(t.position(), t.rotation()) * s.com;
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            // A force left over from the bad step could drive the body non-finite again.
            body.clearForces();
            continue;
        }
        // A good step rearms the message, so a later failure is logged again.
        s.badStateLogged = false;
        t.setPositionAndRotation(position, rotation);
    }
    for (Rigidbody* rb : bodies) stateOf(*rb)->signature = chainSignature(rb->gameObject());
}

// ------------------------------------------------------------------ the whole refresh

void WorldImpl::refresh(bool stepping) {
    const unsigned long long edits = editClock::now();
    const bool posesMayHaveMoved = edits != scannedAtEdit;
    // The cheap way out for repeated queries: nothing was edited, queued or marked since the last
    // refresh. A step always goes on, as prepareStep() must run.
    if (!stepping && !posesMayHaveMoved && settled && !ownersDirty && pending.empty()) return;
    scannedAtEdit = edits;
    // Owners are settled before poses are compared, so that syncColliders() works with current
    // modes and watches.
    if (ownersDirty || !pending.empty()) resolveOwners();
    if (posesMayHaveMoved) syncColliders();
    // syncColliders() may have queued more colliders. They are placed before the rebuild below,
    // because placing a child marks its body's compound as dirty.
    if (!pending.empty()) resolveOwners();
    for (Rigidbody* rb : bodies)
        if (stateOf(*rb)->compoundDirty) rebuildBody(*rb);
    syncBodies(stepping, posesMayHaveMoved);
    // Comes last, when the bodies have their final shapes and centre of mass frames.
    buildJoints();
    settled = true;
}

void DynamicsWorld::removeMover(btRigidBody& object) { std::erase(movers, &object); }

// Looks at movers alone, so static colliders cost nothing per step; code that moves one has to
// update its bounds itself. A body outside the world has no broadphase handle and is skipped.
void DynamicsWorld::updateAabbs() {
    for (btRigidBody* object : movers)
        if (object->isActive() && object->getBroadphaseHandle()) updateSingleAabb(object);
}

// Bullet derives a kinematic object's velocity here from the distance between its interpolation
// pose and its current pose over the time step.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btRigidBody* object : movers)
        if (object->isKinematicObject() && object->getActivationState() != ISLAND_SLEEPING)
            object->saveKinematicState(timeStep);
}

void WorldImpl::refreshFilters() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // New proxies make Bullet find and filter the pairs again.
    for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
}

// Joints go first because they depend on bodies, then colliders, so that removeBody() has none
// left to hand over. Each removal shortens its list, and that is what ends the loops.
void WorldImpl::detachAll() {
    while (!joints.empty()) removeJoint(*joints.back());
    while (!colliders.empty()) removeCollider(*colliders.back());
    while (!bodies.empty()) removeBody(*bodies.back());
    pending.clear();
    contacts.clear();
}

} // namespace vv::backend
