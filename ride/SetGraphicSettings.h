#pragma once
// Applies the stored quality in a ride scene: read when created ("Quality", 2 when missing or
// out of range), applied before the first frame. 0: no shadows from the sun and no pickup
// particles; 1: hard shadows, particles; 2: soft shadows, particles. Another level changes
// nothing. Each applied level logs "quality N: shadows none|hard|soft, pickup particles on|off".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Light;
}

namespace velvane::ride {

class Collector;

class SetGraphicSettings : public vv::Behaviour<SetGraphicSettings> {
public:
    vv::Ref<vv::Light> dirLight;
    vv::Ref<Collector> collector;
    int curQualityLevel = 2;

    void awake() override;
    void start() override;
    void ChangeQualityTo(int level);
};

} // namespace velvane::ride
