/*
 * Computes each step's rotation afresh from the resting rotation saved in awake and the physics
 * clock, so no error builds up from step to step.
 */
#include "ride/PendulumSwing.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::ride {

float PendulumSwing::angleAt(double seconds) const {
    // With the defaults, 0.7 s is a quarter turn and gives 70 degrees; periodSeconds must not be
    // zero.
    const double turn = seconds / periodSeconds + phase;
    return amplitudeDegrees * static_cast<float>(std::sin(2.0 * vv::mathf::kPi * turn));
}

void PendulumSwing::awake() {
    m_body = gameObject().getComponent<vv::Rigidbody>();
    m_rest = transform().rotation();
    if (m_body) m_body->setIsKinematic(true);
}

void PendulumSwing::fixedUpdate() {
    const vv::Quaternion turn = m_rest * vv::Quaternion::angleAxis(angleAt(engine().time().fixedTime), vv::Vector3::forward());
    if (m_body)
        m_body->moveRotation(turn);
    else
        transform().setRotation(turn);
}

} // namespace velvane::ride
