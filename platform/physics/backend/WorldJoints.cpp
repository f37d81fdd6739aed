// Building joints' constraints between bodies, driving them each step and noticing breaks.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

namespace {

// Rotation whose x column is the axis and y column the secondary axis made perpendicular.
Quaternion frameBasis(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    if (x.sqrLength() == 0) x = Vector3::right();
    // The part of the secondary axis along x is removed, leaving y perpendicular to x. When the
    // two are parallel nothing is left: axis (0,1,0) with secondary (0,1,0) gives zero, and since
    // |x.y| is 1, not below 0.9, forward stands in for up.
    Vector3 y = secondary - x * dot(secondary, x);
    if (y.sqrLength() < 1e-8f) {
        const Vector3 guess = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
        y = guess - x * dot(guess, x);
    }
    y = y.normalized();
    const Vector3 z = cross(x, y);
    // btMatrix3x3 takes its numbers row by row, so x, y and z end up as its columns.
    const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return fromBt(q).normalized();
}

} // namespace

void WorldImpl::addJoint(Joint& joint) {
    PhysicsAccess::setState(joint, new JointState);
    joints.push_back(&joint);
    unsettle();
}

void WorldImpl::removeJoint(Joint& joint) {
    JointState* s = stateOf(joint);
    if (!s) return;
    // The world holds a raw pointer to the constraint the state owns, so it must be taken out
    // before the state is deleted.
    dropConstraint(joint);
    std::erase(joints, &joint);
    PhysicsAccess::setState(joint, nullptr);
    delete s;
    unsettle();
}

void WorldImpl::dropConstraint(Joint& joint) {
    JointState& s = *stateOf(joint);
    if (s.build.constraint) {
        world.removeConstraint(s.build.constraint.get());
        s.build.constraint.reset();
        // Bodies asleep under the joint's hold are woken, or they would hang in place after it is
        // gone.
        if (s.build.a) s.build.a->activate(true);
        if (s.build.b) s.build.b->activate(true);
    }
    s.built = false;
    s.build.a = s.build.b = nullptr;
}

void WorldImpl::releaseJointsOf(Rigidbody& body) {
    for (Joint* j : joints) {
        JointState& s = *stateOf(*j);
        // Only the constraint goes; the joint stays listed, and with built now false buildJoints
        // tries it again.
        if (s.built && (s.bodyA == &body || s.bodyB == &body)) dropConstraint(*j);
    }
}

void WorldImpl::buildJoints() {
    for (Joint* j : joints) {
        JointState& s = *stateOf(*j);
        if (s.broken) continue;
        Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
        if (a && !stateOf(*a)) a = nullptr;
        Rigidbody* b = j->connectedBody();
        // A null b means a joint to the world, so a connected body without state yet must be told
        // apart from it, or the joint would be pinned to the world meanwhile.
        const bool waitingForB = b && !stateOf(*b);
        if (waitingForB) b = nullptr;
        // A built joint has a non-null bodyA, so a == s.bodyA makes the dereference of a valid. A
        // changed frameVersion means the stored frames no longer fit that body.
        if (s.built && !s.dirty && a == s.bodyA && b == s.bodyB && stateOf(*a)->frameVersion == s.versionA &&
            (!b || stateOf(*b)->frameVersion == s.versionB))
            continue;
        dropConstraint(*j);
        s.dirty = false;
        if (!a || waitingForB) continue;
        if (a == b) {
            log::warning(std::string(j->physicsTypeName()) + " on " + j->gameObject().path() +
                         " is connected to its own body and does nothing");
            continue;
        }
        const Transform& ta = a->transform();
        const Vector3 anchorWorld = ta.transformPoint(j->anchor());
        const JointFrame frame = jointFrame(*j);
        const Quaternion basis = frameBasis(j->axis(), frame.secondaryAxis);
        const bool newPartner = !s.haveReference || s.referenceBody != b;
        // The connected anchor is worked out again only for a new partner or a moved anchor. A
        // rebuild for another reason keeps it, so drift between the bodies is not taken as the new
        // rest position.
        if (j->autoConfigureConnectedAnchor() && (newPartner || !s.anchorKnown || s.anchorUsed != j->anchor()))
            PhysicsAccess::setConnectedAnchor(*j, b ? b->transform().inverseTransformPoint(anchorWorld) : anchorWorld);
        const Vector3 connectedWorld = b ? b->transform().transformPoint(j->connectedAnchor()) : j->connectedAnchor();

        const Quaternion frameWorldA = frame.inWorldSpace ? basis : ta.rotation() * basis;
        // The reference fixes the joint's zero angle. At first both frames coincide; if the body
        // has since turned 30 degrees against its partner, a rebuild gives frames 30 degrees
        // apart, not a fresh zero.
        if (newPartner || s.referenceBasis != basis) {
            s.referenceBasis = basis;
            s.reference = b ? inverse(b->transform().rotation()) * frameWorldA : frameWorldA;
            s.referenceBody = b;
            s.haveReference = true;
        }
        const Quaternion frameWorldB = b ? b->transform().rotation() * s.reference : s.reference;

        btRigidBody& bodyA = *stateOf(*a)->body;
        btRigidBody& bodyB = b ? *stateOf(*b)->body : btTypedConstraint::getFixedBody();
        s.build.a = &bodyA;
        s.build.b = &bodyB;
        // Frames are relative to the Bullet body, whose origin may differ from the object's, so
        // its own world transform is inverted here.
        s.build.frameA = bodyA.getWorldTransform().inverse() * toBt(anchorWorld, frameWorldA);
        s.build.frameB = (b ? bodyB.getWorldTransform().inverse() : btTransform::getIdentity()) *
                         toBt(connectedWorld, frameWorldB);
        // Only the build's side is swapped; s.bodyA and s.bodyB keep the joint's order, which the
        // check for an up-to-date joint compares against.
        if (frame.swapBodies) {
            std::swap(s.build.a, s.build.b);
            std::swap(s.build.frameA, s.build.frameB);
        }
        buildConstraint(*j, s.build);
        if (!s.build.constraint) continue;
        // Bullet's second argument disables collisions between the linked bodies, hence the
        // negation.
        world.addConstraint(s.build.constraint.get(), !j->enableCollision());
        s.built = true;
        s.bodyA = a;
        s.bodyB = b;
        s.versionA = stateOf(*a)->frameVersion;
        s.versionB = b ? stateOf(*b)->frameVersion : 0;
        s.anchorUsed = j->anchor();
        s.anchorKnown = true;
        bodyA.activate(true);
        bodyB.activate(true);
    }
}

void WorldImpl::stepJoints(float dt) {
    for (Joint* j : joints) {
        JointState& s = *stateOf(*j);
        if (!s.built) continue;
        // Bullet has one threshold for the whole constraint, so the smaller limit decides. A limit
        // of 500 with dt 0.02 gives an impulse of 10.
        const float limit = std::min(j->breakForce(), j->breakTorque());
        // Bullet breaks on the impulse of one step.
        s.build.constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? limit * dt : SIMD_INFINITY);
        if (s.build.drive) s.build.drive(*j, s.build, dt);
    }
}

void WorldImpl::checkBrokenJoints() {
    std::vector<Joint*> broken;
    for (Joint* j : joints) {
        JointState& s = *stateOf(*j);
        // Bullet disables a constraint whose impulse passed the threshold, so this has to run
        // after the simulation step. Broken joints are collected first so that destroying them
        // cannot upset the walk over the list.
        if (s.built && !s.build.constraint->isEnabled()) broken.push_back(j);
    }
    for (Joint* j : broken) {
        dropConstraint(*j);
        // Marked before the destroy call, so buildJoints does not build it again while the
        // component still exists.
        stateOf(*j)->broken = true;
        engine.destroy(*j);
    }
}

} // namespace vv::backend
