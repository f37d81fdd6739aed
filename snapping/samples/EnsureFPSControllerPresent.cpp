/*
 * Reports a scene without a camera once, at start; it only logs, adding nothing, and one camera of
 * whatever kind satisfies the check.
 */
#include "snapping/samples/EnsureFPSControllerPresent.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

namespace velvane::snapping {

void EnsureFPSControllerPresent::start() {
    if (vv::Camera::allCameras().empty())
        vv::log::error("The snapping samples need a first-person camera setup: this scene has no camera at all; add "
                       "a camera with a first-person controller");
}

} // namespace velvane::snapping
