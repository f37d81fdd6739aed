#pragma once
// Swings a kinematic body to and fro about its local z axis (in the road's x–y plane), like a
// hammer on a gantry: angle = amplitude × sin(2π × (time / period + phase)), from the
// simulated physics clock, so every ride sees the same swing. Runs every physics step; the
// body pushes what it meets and reports contacts as any solid would.
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace vv {
class Rigidbody;
}

namespace velvane::ride {

class PendulumSwing : public vv::Behaviour<PendulumSwing> {
public:
    float amplitudeDegrees = 70;
    float periodSeconds = 2.8f;
    float phase = 0; // share of a period, 0..1

    // The swing's angle at a time of the physics clock.
    float angleAt(double seconds) const;

    void awake() override;
    void fixedUpdate() override;

private:
    vv::Ref<vv::Rigidbody> m_body;
    vv::Quaternion m_rest;
};

} // namespace velvane::ride
