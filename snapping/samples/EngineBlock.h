#pragma once
// Sample vehicle part: the power it sends to each wheel block of its group.
#include "platform/core/Component.h"

namespace velvane::snapping {

class EngineBlock : public vv::Behaviour<EngineBlock> {
public:
    float maxPower = 1;
    float currentPowerSentToEachComponent = 1;
};

} // namespace velvane::snapping
