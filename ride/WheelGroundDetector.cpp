#include "ride/WheelGroundDetector.h"

#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::ride {

void WheelGroundDetector::start() {
    rb = gameObject().getComponent<vv::Rigidbody>();
    if (isDebug) {
        StabilizerLevel = common::Profile::stabilizerD();
        if (rb) rb->setMass(rb->mass() - 200.0f * static_cast<float>(StabilizerLevel));
    } else {
        StabilizerLevel = common::Profile::stabilizer();
        if (rb) rb->setMass(rb->mass() + 100.0f * static_cast<float>(StabilizerLevel));
    }
}

} // namespace velvane::ride
