#pragma once
// A visible wheel: after every frame it takes the world pose of its wheel collider (the
// centre on the suspension, turned by its spin), so the tyre rolls and springs with the
// physics. Its children carry the meshes, with the axle along local X.
#include "platform/core/Component.h"

namespace vv {
class WheelCollider;
}

namespace velvane::ride {

class WheelVisual : public vv::Behaviour<WheelVisual> {
public:
    vv::Ref<vv::WheelCollider> wheel;

    void lateUpdate() override;
};

} // namespace velvane::ride
