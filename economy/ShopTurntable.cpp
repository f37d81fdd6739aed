/*
 * Ties the preview to the panel's own enabling and disabling, and turns the models by a step taken
 * from unscaled frame time, so they keep turning while game time is stopped.
 */
#include "economy/ShopTurntable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace velvane::economy {

void ShopTurntable::onEnable() {
    if (preview) preview->setActive(true);
}

void ShopTurntable::onDisable() {
    if (preview) preview->setActive(false);
}

void ShopTurntable::update() {
    const float step = degreesPerSecond * engine().time().unscaledDeltaTime;
    // The step multiplies from the left, so a tilted model turns about its parent's Y axis and
    // keeps its tilt. At 40 degrees per second a frame of 0.025 s turns it by 1 degree.
    for (const auto& model : models)
        if (model) model->transform().setLocalRotation(vv::Quaternion::euler(0, step, 0) * model->transform().localRotation());
}

} // namespace velvane::economy
