/*
 * Sets the calling thread's ambient colours or restores its defaults. The values in reset() repeat
 * the header's initial ones, so change both together.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Skybox.h"

namespace vv {

void RenderSettings::setAmbientLight(Color color) {
    ambientSkyColor = ambientEquatorColor = ambientGroundColor = color;
}

void RenderSettings::reset() {
    ambientSkyColor = {0.36f, 0.38f, 0.42f, 1};
    ambientEquatorColor = {0.30f, 0.31f, 0.33f, 1};
    ambientGroundColor = {0.20f, 0.19f, 0.18f, 1};
    ambientIntensity = 1;
    skybox.reset();
    shadowDistance = 60;
    shadowResolution = 2048;
}

} // namespace vv
