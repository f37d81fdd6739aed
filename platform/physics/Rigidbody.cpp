/*
 * Keeps the body's settings in plain members and passes changes on to the physics world through
 * PhysicsAccess. m_state links the two: while it is null, setters only store their value. Changes
 * to mass, drag, constraints and the like go through settingsChanged(), whereas a new centre of
 * mass goes through markCompoundDirty(), because it alters the mass layout.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/detail/Finite.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

bool detail::checkFinite(const Rigidbody& rb, const char* what, bool finite) {
    if (!finite) log::warning("Rigidbody on " + rb.gameObject().path() + ": " + what + " is not finite; ignored");
    return finite;
}

Rigidbody::Rigidbody() = default;

// Copies the settings but not the velocities or m_state, so the copy starts at rest and outside
// any world instead of sharing the original's live state.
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
    // The world lists its bodies by raw pointer, so one that is still attached must leave before
    // its memory goes.
    if (m_state) detail::PhysicsAccess::detach(*this);
}

void Rigidbody::onEnable() { detail::PhysicsAccess::attach(*this); }

void Rigidbody::onDisable() { detail::PhysicsAccess::detach(*this); }

void Rigidbody::settingsChanged(bool kinematicChanged) {
    if (m_state) detail::PhysicsAccess::settingsChanged(*this, kinematicChanged);
}

void Rigidbody::setMass(float kilograms) {
    // The negated comparison also catches NaN, for which kilograms > 0 is false; isfinite then
    // rejects infinity.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        log::warning("Rigidbody on " + gameObject().path() + ": mass " + std::to_string(kilograms) +
                     " is not positive; the mass stays " + std::to_string(m_mass));
        return;
    }
    m_mass = kilograms;
    settingsChanged();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same value again must not report a kinematic change to the world.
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
    if (!detail::checkFinite(*this, "drag", std::isfinite(drag))) return;
    // A negative drag is finite, so it passes the check and is clamped: -0.5 is stored as 0.
    m_drag = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
    if (!detail::checkFinite(*this, "angular drag", std::isfinite(drag))) return;
    m_angularDrag = std::max(drag, 0.0f);
    settingsChanged();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    // Only NaN is refused here; infinity passes and is stored as the limit.
    if (!detail::checkFinite(*this, "max angular velocity", !std::isnan(radiansPerSecond))) return;
    m_maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    m_detection = mode;
    settingsChanged();
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    if (!detail::checkFinite(*this, "centre of mass", detail::isFinite(local))) return;
    m_explicitCenterOfMass = true;
    m_centerOfMass = local;
    markCompoundDirty();
}

void Rigidbody::markCompoundDirty() {
    if (m_state) detail::PhysicsAccess::layoutChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    // Clearing the flag is enough: the old m_centerOfMass stays stored but no longer counts as an
    // override.
    m_explicitCenterOfMass = false;
    markCompoundDirty();
}

} // namespace vv
