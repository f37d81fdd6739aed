#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

using detail::fromBt;
using detail::isFinite;
using detail::toBt;

namespace {

bool checkFinite(const Rigidbody& rb, const char* what, bool finite) {
    if (!finite) log::warning("Rigidbody on " + rb.gameObject().path() + ": " + what + " is not finite; ignored");
    return finite;
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      m_mass(other.m_mass),
      m_isKinematic(other.m_isKinematic),
      m_useGravity(other.m_useGravity),
      m_constraints(other.m_constraints),
      m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag),
      m_maxAngularVelocity(other.m_maxAngularVelocity),
      m_detection(other.m_detection),
      m_explicitCenterOfMass(other.m_explicitCenterOfMass),
      m_centerOfMass(other.m_centerOfMass) {}

Rigidbody::~Rigidbody() {
    if (m_state)
        if (PhysicsWorld* world = PhysicsWorld::current()) world->removeBody(*this);
}

void Rigidbody::setState(std::unique_ptr<detail::BodyState> state) {
    if (m_state && !state) {
        m_velocity = fromBt(m_state->body->getLinearVelocity());
        m_angularVelocity = fromBt(m_state->body->getAngularVelocity());
    }
    m_state = std::move(state);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->removeBody(*this);
}

void Rigidbody::settingsChanged(bool kinematicChanged) {
    if (!m_state) return;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->impl().bodySettingsChanged(*this, kinematicChanged);
}

void Rigidbody::setMass(float kilograms) {
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        log::warning("Rigidbody on " + gameObject().path() + ": mass " + std::to_string(kilograms) +
                     " is not positive; the mass stays " + std::to_string(m_mass));
        return;
    }
    m_mass = kilograms;
    settingsChanged();
}

Vector3 Rigidbody::velocity() const { return m_state ? fromBt(m_state->body->getLinearVelocity()) : m_velocity; }

void Rigidbody::setVelocity(Vector3 v) {
    if (!checkFinite(*this, "velocity", isFinite(v))) return;
    if (!m_state) {
        m_velocity = v;
        return;
    }
    btRigidBody& body = *m_state->body;
    body.setLinearVelocity(toBt(v) * body.getLinearFactor());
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

void Rigidbody::setIsKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    settingsChanged(true);
}

void Rigidbody::setUseGravity(bool use) {
    m_useGravity = use;
    settingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    settingsChanged();
}

void Rigidbody::setDrag(float drag) {
    if (!checkFinite(*this, "drag", std::isfinite(drag))) return;
    m_drag = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
    if (!checkFinite(*this, "angular drag", std::isfinite(drag))) return;
    m_angularDrag = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    if (!checkFinite(*this, "max angular velocity", !std::isnan(radiansPerSecond))) return;
    m_maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    m_detection = mode;
    settingsChanged();
}

Vector3 Rigidbody::centerOfMass() const {
    if (m_explicitCenterOfMass || !m_state) return m_centerOfMass;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->sync();
    return fromBt(m_state->com.getOrigin());
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    if (!checkFinite(*this, "centre of mass", isFinite(local))) return;
    m_explicitCenterOfMass = true;
    m_centerOfMass = local;
    markCompoundDirty();
}

void Rigidbody::markCompoundDirty() {
    if (!m_state) return;
    m_state->compoundDirty = true;
    if (PhysicsWorld* world = PhysicsWorld::current()) world->impl().unsettle();
}

void Rigidbody::resetCenterOfMass() {
    m_explicitCenterOfMass = false;
    markCompoundDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!m_state) return transform().transformPoint(m_centerOfMass);
    if (PhysicsWorld* world = PhysicsWorld::current()) world->sync();
    return fromBt(m_state->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::position() const {
    if (!m_state) return transform().position();
    return fromBt((m_state->body->getWorldTransform() * m_state->com.inverse()).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!m_state) return transform().rotation();
    return fromBt((m_state->body->getWorldTransform() * m_state->com.inverse()).getRotation());
}

void Rigidbody::movePosition(Vector3 p) {
    if (!checkFinite(*this, "move position", isFinite(p))) return;
    if (m_state) m_state->movePosition = p;
    else transform().setPosition(p);
}

void Rigidbody::moveRotation(Quaternion q) {
    if (!checkFinite(*this, "move rotation", isFinite(q))) return;
    if (m_state) m_state->moveRotation = q.normalized();
    else transform().setRotation(q.normalized());
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (!checkFinite(*this, "force", isFinite(force)) || !m_state || m_isKinematic) return;
    btRigidBody& body = *m_state->body;
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * m_mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(f * m_mass); break;
    }
    body.activate(true);
}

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
        body.applyTorque(basis * (body.getLocalInertia() * (basis.transpose() * t)));
        break;
    }
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (!checkFinite(*this, "force", isFinite(force) && isFinite(worldPosition)) || !m_state || m_isKinematic) return;
    btRigidBody& body = *m_state->body;
    const btVector3 rel = toBt(worldPosition) - body.getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: body.applyForce(f, rel); break;
    case ForceMode::Acceleration: body.applyForce(f * m_mass, rel); break;
    case ForceMode::Impulse: body.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body.applyImpulse(f * m_mass, rel); break;
    }
    body.activate(true);
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    if (!m_state) return m_velocity + cross(m_angularVelocity, worldPoint - transform().position());
    const btRigidBody& body = *m_state->body;
    return fromBt(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::sleep() {
    if (!m_state) return;
    btRigidBody& body = *m_state->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!m_state) return;
    btRigidBody& body = *m_state->body;
    body.forceActivationState(m_isKinematic || !m_state->wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
}

bool Rigidbody::isSleeping() const { return m_state && m_state->body->getActivationState() == ISLAND_SLEEPING; }

} // namespace vv
