#pragma once
// A light on a scene object. Directional lights shine along their object's forward axis
// (+Z) from infinitely far; point lights shine from the object's position out to range metres.
// Lit materials take up to four lights (directional ones first, brightest first). The
// brightest directional light with shadows casts them through a shadow map that covers the
// view up to RenderSettings::shadowDistance: Hard takes one sample, Soft filters 3x3 samples.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour<Light> {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;                // metres, point lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;        // 0: shadows invisible, 1: only ambient light in them
    float shadowBias = 0.05f;        // metres of depth offset against self-shadowing
    float shadowNormalBias = 0.4f;   // shadow-map texels of offset along the surface normal

    // Every enabled light, in the order they were enabled.
    static const std::vector<Light*>& allLights();

    void onEnable() override;
    void onDisable() override;
    ~Light() override;
};

} // namespace vv
