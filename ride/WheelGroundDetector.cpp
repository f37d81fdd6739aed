#include "ride/WheelGroundDetector.h"

#include "common/ProfileKeys.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"

void WheelGroundDetector::start() {
    rb = gameObject().getComponent<vv::Rigidbody>();
    if (isDebug) {
        StabilizerLevel = vv::Prefs::getInt(vv::keys::stabilizerD.name);
        if (rb) rb->setMass(rb->mass() - 200.0f * static_cast<float>(StabilizerLevel));
    } else {
        StabilizerLevel = vv::Prefs::getInt(vv::keys::stabilizer.name);
        if (rb) rb->setMass(rb->mass() + 100.0f * static_cast<float>(StabilizerLevel));
    }
}
