/*
 * Copies the wheel collider's pose onto this transform in lateUpdate; without a wheel the
 * transform stays as it is.
 */
#include "ride/WheelVisual.h"

#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"

namespace velvane::ride {

void WheelVisual::lateUpdate() {
    if (!wheel) return;
    vv::Vector3 position;
    vv::Quaternion rotation;
    wheel->getWorldPose(position, rotation);
    transform().setPositionAndRotation(position, rotation);
}

} // namespace velvane::ride
