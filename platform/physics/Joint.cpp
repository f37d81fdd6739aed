/*
 * Keeps the settings common to all joints and tells the physics side about them. Enabling attaches
 * the joint, disabling or destroying it detaches it, and changed() passes a change on only while
 * m_state is set; before that, a change is simply stored.
 */
#include "platform/physics/Joint.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Finite.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

// Infinite thresholds mean that no load breaks the joint until a limit is set.
Joint::Joint()
    : m_breakForce(std::numeric_limits<float>::infinity()), m_breakTorque(std::numeric_limits<float>::infinity()) {}

// m_state is not copied and stays null: it belongs to the original, and the copy is attached by
// its own onEnable().
Joint::Joint(const Joint& other)
    : Component(other),
      m_connectedBody(other.m_connectedBody),
      m_anchor(other.m_anchor),
      m_connectedAnchor(other.m_connectedAnchor),
      m_autoConfigure(other.m_autoConfigure),
      m_axis(other.m_axis),
      m_breakForce(other.m_breakForce),
      m_breakTorque(other.m_breakTorque),
      m_enableCollision(other.m_enableCollision) {}

Joint::~Joint() {
    if (m_state) detail::PhysicsAccess::detach(*this);
}

void Joint::onEnable() { detail::PhysicsAccess::attach(*this); }

void Joint::onDisable() { detail::PhysicsAccess::detach(*this); }

void Joint::changed() {
    if (m_state) detail::PhysicsAccess::changed(*this);
}

Rigidbody* Joint::connectedBody() const { return m_connectedBody.get(); }

void Joint::setConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    changed();
}

void Joint::setAnchor(Vector3 local) {
    // Checked before storing, so a single NaN or infinite component leaves the old anchor in
    // place.
    if (!detail::isFinite(local)) {
        log::warning(std::string(physicsTypeName()) + " on " + gameObject().path() + ": anchor is not finite; ignored");
        return;
    }
    m_anchor = local;
    changed();
}

void Joint::setConnectedAnchor(Vector3 anchor) {
    if (!detail::isFinite(anchor)) {
        log::warning(std::string(physicsTypeName()) + " on " + gameObject().path() +
                     ": connected anchor is not finite; ignored");
        return;
    }
    m_connectedAnchor = anchor;
    changed();
}

void Joint::setAutoConfigureConnectedAnchor(bool automatic) {
    m_autoConfigure = automatic;
    changed();
}

void Joint::setAxis(Vector3 local) {
    // A zero axis has no direction to build a joint frame from, so the old axis stays.
    if (!detail::isFinite(local) || local.sqrLength() == 0) {
        log::warning(std::string(physicsTypeName()) + " on " + gameObject().path() + ": axis is not usable; ignored");
        return;
    }
    m_axis = local;
    changed();
}

void Joint::setBreakForce(float newtons) {
    // Tested first because std::max would return the NaN here. Negative values become 0, infinity
    // is kept, and no rebuild is requested.
    if (std::isnan(newtons)) return;
    m_breakForce = std::max(newtons, 0.0f);
}

void Joint::setBreakTorque(float newtonMetres) {
    if (std::isnan(newtonMetres)) return;
    m_breakTorque = std::max(newtonMetres, 0.0f);
}

void Joint::setEnableCollision(bool enable) {
    m_enableCollision = enable;
    changed();
}

} // namespace vv
