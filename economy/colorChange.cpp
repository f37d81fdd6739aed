/*
 * Tints its object from the game clock alone, so objects with equal colours pulse in step; one
 * with neither graphic nor renderer stays unchanged.
 */
#include "economy/colorChange.h"

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"

namespace velvane::economy {

void colorChange::changeColor() {
    // At 1.25 seconds t is 0.75, at 2.25 it is 0.25.
    const float t = vv::mathf::pingPong(static_cast<float>(engine().time().time), 1);
    const vv::Color blend = vv::lerp(color01, color02, t);
    if (vv::Graphic* graphic = gameObject().getComponent<vv::Graphic>()) {
        graphic->color = blend;
    } else if (vv::MeshRenderer* renderer = gameObject().getComponent<vv::MeshRenderer>()) {
        renderer->material().color = blend;
        renderer->material().emissionColor = blend;
    }
}

} // namespace velvane::economy
