#pragma once
// Procedural skies drawn behind everything by cameras that clear to the skybox: a vertical
// gradient from the bottom colour through the horizon colour to the top colour, an optional
// sun disc opposite the main directional light, and an optional star field above the horizon.
// A SkyboxMaterial is shared by pointer; RenderSettings::skybox is the scene's sky, and a
// Skybox component on a camera's object overrides it for that camera.
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {

class SkyboxMaterial {
public:
    static std::shared_ptr<SkyboxMaterial> create() { return std::make_shared<SkyboxMaterial>(); }
    // A clear blue day with a sun, and a dark blue night with stars.
    static std::shared_ptr<SkyboxMaterial> day();
    static std::shared_ptr<SkyboxMaterial> night();

    Color topColor{0.25f, 0.45f, 0.85f, 1};
    Color horizonColor{0.75f, 0.85f, 0.95f, 1};
    Color bottomColor{0.35f, 0.35f, 0.38f, 1};
    // Sharpness of the blend away from the horizon (1 linear, higher keeps the horizon
    // colour lower down).
    float topExponent = 1.5f;
    float bottomExponent = 1;
    // Angular radius of the sun disc in degrees; 0 draws none.
    float sunSizeDegrees = 0;
    Color sunColor{1, 0.95f, 0.8f, 1};
    // 0 draws no stars; 1 at full brightness.
    float starIntensity = 0;
    // Share of the sky's cells that hold a star, 0..1.
    float starDensity = 0.08f;
};

class Skybox : public Behaviour<Skybox> {
public:
    std::shared_ptr<SkyboxMaterial> material;
};

} // namespace vv
