#include "ride/WheelGroundDetector.h"

#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

void WheelGroundDetector::start() {
    rb = gameObject().getComponent<vv::Rigidbody>();
    if (isDebug) {
        StabilizerLevel = vv::Profile::stabilizerD();
        if (rb) rb->setMass(rb->mass() - 200.0f * static_cast<float>(StabilizerLevel));
    } else {
        StabilizerLevel = vv::Profile::stabilizer();
        if (rb) rb->setMass(rb->mass() + 100.0f * static_cast<float>(StabilizerLevel));
    }
}
