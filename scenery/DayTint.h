#pragma once
// Tints materials by a sky's clock: each frame their colour becomes the gradient at the time
// of day (0 at midnight, 0.5 at noon) times the weather's overcast, so hills darken at night
// and under rain. Runs in update; the materials are shared, so every copy of a layer follows.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

namespace vv {
class Material;
}

namespace velvane::scenery {

class TimeandSky;

class DayTint : public vv::Behaviour<DayTint> {
public:
    vv::Ref<TimeandSky> sky;
    vv::Gradient tint;
    vv::Color overcast = vv::Color::white();
    std::vector<std::shared_ptr<vv::Material>> materials;

    void update() override;
};

} // namespace velvane::scenery
