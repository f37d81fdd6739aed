/*
 * Builds two preset skies by overriding some defaults of a new material; each call returns its own
 * instance, so changing one result leaves the others alone.
 */
#include "platform/render/Skybox.h"

namespace vv {

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::day() {
    auto sky = create();
    sky->topColor = {0.22f, 0.45f, 0.86f, 1};
    sky->horizonColor = {0.74f, 0.86f, 0.97f, 1};
    sky->bottomColor = {0.42f, 0.45f, 0.48f, 1};
    sky->sunSizeDegrees = 2.5f;
    return sky;
}

std::shared_ptr<SkyboxMaterial> SkyboxMaterial::night() {
    // sunSizeDegrees keeps its default of 0, so this sky has no sun disc.
    auto sky = create();
    sky->topColor = {0.01f, 0.02f, 0.08f, 1};
    sky->horizonColor = {0.08f, 0.12f, 0.25f, 1};
    sky->bottomColor = {0.02f, 0.02f, 0.04f, 1};
    sky->topExponent = 0.8f;
    sky->starIntensity = 1;
    return sky;
}

} // namespace vv
