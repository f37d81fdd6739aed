/*
 * Copies its stored colours into the global render settings on each enable, so the object enabled
 * last sets the ambient light, with or without a key light.
 */
#include "scenery/SkyLight.h"

#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace velvane::scenery {

void SkyLight::onEnable() {
    vv::RenderSettings::ambientSkyColor = ambientSky;
    vv::RenderSettings::ambientEquatorColor = ambientEquator;
    vv::RenderSettings::ambientGroundColor = ambientGround;
    if (!keyLight) return;
    keyLight->color = keyColor;
    keyLight->intensity = keyIntensity;
    keyLight->shadowStrength = keyShadowStrength;
}

} // namespace velvane::scenery
