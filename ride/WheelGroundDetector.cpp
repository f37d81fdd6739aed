/*
 * Changes the mass of the Rigidbody on its own object: start adjusts whatever mass the body has
 * then, while setTestLevel computes from the base mass passed in, so repeated calls do not add up.
 */
#include "ride/WheelGroundDetector.h"

#include <algorithm>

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

// A base mass of 600 at level 3 gives 600 - 600 = 0, so the quarter floor applies and sets 150.
void WheelGroundDetector::setTestLevel(int level, float baseMass) {
    StabilizerLevel = level;
    if (!rb) rb = gameObject().getComponent<vv::Rigidbody>();
    // Six hundred kilograms would reach nothing at level 3: a weightless cart flies off the road.
    if (rb) rb->setMass(std::max(baseMass - 200.0f * static_cast<float>(level), baseMass * 0.25f));
}

} // namespace velvane::ride
