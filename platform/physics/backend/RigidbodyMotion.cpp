// The Rigidbody's reads and writes of its live body: velocities, pose, forces, sleep.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/WorldImpl.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

using detail::checkFinite;
using backend::fromBt;
using detail::isFinite;
using backend::toBt;

// While the body is live Bullet holds the true value and m_velocity is not kept up to date;
// removeBody() hands the last velocity back.
Vector3 Rigidbody::velocity() const { return m_state ? fromBt(m_state->body->getLinearVelocity()) : m_velocity; }

void Rigidbody::setVelocity(Vector3 v) {
    if (!checkFinite(*this, "velocity", isFinite(v))) return;
    if (!m_state) {
        m_velocity = v;
        return;
    }
    btRigidBody& body = *m_state->body;
    // The factor is 0 on frozen axes and Bullet's setter does not apply it: (3, 4, 5) with Y
    // frozen becomes (3, 0, 5).
    body.setLinearVelocity(toBt(v) * body.getLinearFactor());
    // A sleeping body would otherwise keep the new velocity without moving.
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return m_state ? fromBt(m_state->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!checkFinite(*this, "angular velocity", isFinite(w))) return;
    if (!m_state) {
        m_angularVelocity = w;
        return;
    }
    btRigidBody& body = *m_state->body;
    body.setAngularVelocity(toBt(w) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    // An explicit centre is returned without a sync. rebuildBody() relies on this, since it asks
    // for that centre in the middle of a refresh.
    if (m_explicitCenterOfMass || !m_state) return m_centerOfMass;
    // A collider change may still be waiting, so the compound is rebuilt before com is read.
    detail::PhysicsAccess::sync();
    return fromBt(m_state->com.getOrigin());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!m_state) return transform().transformPoint(m_centerOfMass);
    detail::PhysicsAccess::sync();
    return fromBt(m_state->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::position() const {
    if (!m_state) return transform().position();
    // Bullet's pose sits at the centre of mass, so com is taken off again. With no rotation, a
    // body at (0, 6, 0) and com at (0, 1, 0) give (0, 5, 0).
    return fromBt((m_state->body->getWorldTransform() * m_state->com.inverse()).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!m_state) return transform().rotation();
    return fromBt((m_state->body->getWorldTransform() * m_state->com.inverse()).getRotation());
}

void Rigidbody::movePosition(Vector3 p) {
    if (!checkFinite(*this, "move position", isFinite(p))) return;
    // Only stored: prepareStep() applies it at the next step, and a second call before then
    // replaces the first.
    if (m_state) m_state->movePosition = p;
    else transform().setPosition(p);
}

void Rigidbody::moveRotation(Quaternion q) {
    if (!checkFinite(*this, "move rotation", isFinite(q))) return;
    if (m_state) m_state->moveRotation = q.normalized();
    else transform().setRotation(q.normalized());
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    // A kinematic body has zero mass in Bullet and cannot be pushed, and without a live body there
    // is nothing to hold the force, so both calls are dropped.
    if (!checkFinite(*this, "force", isFinite(force)) || !m_state || m_isKinematic) return;
    btRigidBody& body = *m_state->body;
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Bullet divides by mass later, so multiplying here cancels it: 3 on a mass of 2 becomes a
    // force of 6 and an acceleration of 3.
    case ForceMode::Acceleration: body.applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(f * m_mass); break;
    }
    body.activate(true);
}

// The object's rotation turns the local direction into a world one; the checks are left to
// addForce().
void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (!checkFinite(*this, "torque", isFinite(torque)) || !m_state || m_isKinematic) return;
    btRigidBody& body = *m_state->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    case ForceMode::Acceleration: {
        // Scale by the inertia about each principal axis: an angular acceleration.
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // Read from right to left: into principal axes, times inertia, back to world. With no
        // rotation and inertia (2, 4, 8), a request of (1, 1, 1) becomes torque (2, 4, 8), which
        // Bullet's inverse inertia turns back into (1, 1, 1).
        body.applyTorque(basis * (body.getLocalInertia() * (basis.transpose() * t)));
        break;
    }
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        // Written straight to the velocity, so the frozen axes must be masked here; Bullet's
        // torque calls apply the factor themselves.
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (!checkFinite(*this, "force", isFinite(force) && isFinite(worldPosition)) || !m_state || m_isKinematic) return;
    btRigidBody& body = *m_state->body;
    // Bullet wants the lever arm from the centre of mass, in world axes. An arm of (1, 0, 0) with
    // force (0, 10, 0) adds torque (0, 0, 10).
    const btVector3 rel = toBt(worldPosition) - body.getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: body.applyForce(f, rel); break;
    case ForceMode::Acceleration: body.applyForce(f * m_mass, rel); break;
    case ForceMode::Impulse: body.applyImpulse(f, rel); break;
    // Mass scales the whole impulse, so the centre's velocity changes by the given vector while
    // the spin still depends on the inertia.
    case ForceMode::VelocityChange: body.applyImpulse(f * m_mass, rel); break;
    }
    body.activate(true);
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    // Without a live body the object's position stands in for the centre of mass as the pivot.
    if (!m_state) return m_velocity + cross(m_angularVelocity, worldPoint - transform().position());
    const btRigidBody& body = *m_state->body;
    return fromBt(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::sleep() {
    if (!m_state) return;
    btRigidBody& body = *m_state->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // The forced call is needed because the plain setter does not leave DISABLE_DEACTIVATION, the
    // state of kinematic bodies and vehicles.
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!m_state) return;
    btRigidBody& body = *m_state->body;
    // Restores the same state applyBodySettings() chooses, so waking a vehicle does not make it
    // able to fall asleep. activate() then also resets Bullet's idle timer.
    body.forceActivationState(m_isKinematic || !m_state->wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
}

// A body that Bullet merely considers ready for sleep still counts as awake.
bool Rigidbody::isSleeping() const { return m_state && m_state->body->getActivationState() == ISLAND_SLEEPING; }

} // namespace vv
