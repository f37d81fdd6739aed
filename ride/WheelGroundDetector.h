#pragma once
// The stabilizer upgrade: before the first frame it makes the cart's body heavier by 100 per
// bought level (the builder's test ride takes 200 per test level off instead). The builder
// sets a test level again before each test ride, from the cart's base mass.
#include "platform/core/Component.h"

namespace vv {
class Rigidbody;
}

namespace velvane::ride {

class WheelGroundDetector : public vv::Behaviour<WheelGroundDetector> {
public:
    bool isDebug = false;
    int StabilizerLevel = 0;
    vv::Ref<vv::Rigidbody> rb;

    void start() override;
    // The test ride's mass: baseMass − 200 per level, never below a quarter of baseMass (kg).
    void setTestLevel(int level, float baseMass);
};

} // namespace velvane::ride
