#pragma once
// Scene-wide drawing settings: ambient light (a gradient from the ground through the horizon
// to the sky, by the surface's facing), the sky, and the reach of shadows. Scenes set them
// when they are built; reset() restores the defaults. Each thread has its own: they belong to
// the scene of the engine that thread runs.
#include <memory>

#include "platform/math/Color.h"

namespace vv {

class SkyboxMaterial;

struct RenderSettings {
    static inline thread_local Color ambientSkyColor{0.36f, 0.38f, 0.42f, 1};
    static inline thread_local Color ambientEquatorColor{0.30f, 0.31f, 0.33f, 1};
    static inline thread_local Color ambientGroundColor{0.20f, 0.19f, 0.18f, 1};
    static inline thread_local float ambientIntensity = 1;
    // The sky of cameras that clear to the skybox; none: they clear to their colour.
    static inline thread_local std::shared_ptr<SkyboxMaterial> skybox;
    // Metres from the camera that shadows reach.
    static inline thread_local float shadowDistance = 60;
    // Side of the shadow map, pixels (256..8192).
    static inline thread_local int shadowResolution = 2048;

    // One flat ambient colour.
    static void setAmbientLight(Color color);
    static void reset();
};

} // namespace vv
