#pragma once
// Sample vehicle part: every frame takes the power of an engine block in its group as the motor
// torque (N·m) of its wheel collider and spins its visible child wheel about local x, forwards
// when the block faces within 20 degrees of the group's forward, backwards otherwise.
#include "platform/core/Component.h"

namespace velvane::snapping {

class WheelBlock : public vv::Behaviour<WheelBlock> {
public:
    float powerReceived = 0;
    vv::Ref<vv::GameObject> childWheelToSpinFast;

    void update() override;

private:
    bool m_toldNoEngine = false;
};

} // namespace velvane::snapping
