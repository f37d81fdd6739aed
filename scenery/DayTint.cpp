/*
 * Gives the listed materials one colour worked out from the sky's clock; without a sky they keep
 * the last one.
 */
#include "scenery/DayTint.h"

#include "platform/render/Material.h"
#include "scenery/TimeandSky.h"

namespace velvane::scenery {

void DayTint::update() {
    if (!sky) return;
    const vv::Color color = tint.evaluate(sky->currentTimeInSeconds / static_cast<float>(kSecondsPerDay)) * overcast;
    for (const auto& material : materials)
        if (material) material->color = color;
}

} // namespace velvane::scenery
