#pragma once
// A force field that particle systems with external forces enabled feel. Particles whose
// distance from this object's world position lies within [startRange, endRange] metres get
// direction (metres per second squared, world) plus gravity towards the centre (metres per
// second squared; negative pushes outwards), both times the system's external-force
// multiplier. Enabled fields register themselves; the systems read them each step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace vv {

class ParticleForceField : public Behaviour<ParticleForceField> {
public:
    Vector3 direction;
    float gravity = 0;
    float startRange = 0;
    float endRange = 1;

    // The acceleration at a world point, before the system's multiplier; zero outside range.
    Vector3 accelerationAt(Vector3 worldPoint) const;

    // Every enabled field on an active object, kept up to date by the fields themselves; one
    // waiting for its destruction at the end of the frame stays listed until then, so readers
    // check isActiveAndEnabled().
    static const std::vector<ParticleForceField*>& enabledFields();
    ~ParticleForceField() override;

    void onEnable() override;
    void onDisable() override;
};

} // namespace vv
