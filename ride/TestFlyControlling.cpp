/*
 * Steers the cart from two touches, for trying out the controls.
 */
#include "ride/TestFlyControlling.h"

#include "common/GameLog.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::ride {

void TestFlyControlling::update() {
    if (!dravo) return;
    vv::Transform& cart = dravo->transform();
    transform().setPosition(cart.position() + vv::Vector3{0, 0, 5});
    // Clears the tilt about the other two axes every frame and keeps only the turn about z.
    cart.setLocalEulerAngles({0, 0, cart.localEulerAngles().z});
    if (vv::Input::touchCount() != 2) return;
    if (!rb) rb = dravo->getComponent<vv::Rigidbody>();
    const vv::Vector2 a = vv::Input::getTouch(0).position;
    const vv::Vector2 b = vv::Input::getTouch(1).position;
    // Measured between the two positions as seen from the screen's origin. 50 is neutral: with
    // speed 1, 70 gives a torque of 20 and 30 gives -20.
    const float between = vv::angle(vv::Vector3{a.x, a.y, 0}, vv::Vector3{b.x, b.y, 0});
    common::gameLog(common::concat(between));
    if (rb) rb->addTorque(vv::Vector3::forward() * ((between - 50.0f) * speed), vv::ForceMode::Force);
}

} // namespace velvane::ride
