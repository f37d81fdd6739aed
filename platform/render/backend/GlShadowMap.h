#pragma once
// The shadow map of the main directional light: the depth of shadow casters as the light sees
// them, in an orthographic box around the part of the camera's view that shadows reach.
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Light.h"
#include "platform/render/backend/GlResources.h"

namespace vv {
class MeshRenderer;
}

namespace vv::backend {

class GlShader;

// The camera's view as the shadow fit needs it.
struct ShadowView {
    Vector3 position;
    Vector3 forward, right, up;
    Vector2 halfExtents; // at 1 m (perspective) or in metres (orthographic)
    bool orthographic = false;
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Draws the casters' depth for this light and view; returns the draw calls made.
    int render(const Light& light, const ShadowView& view, const std::vector<MeshRenderer*>& casters, int cullingMask,
               GlShader& depthShader);

    // The depth texture to sample (a 1x1 one before any render), set up for the mode.
    unsigned texture(LightShadows mode);
    // World to shadow-map clip space.
    const Matrix4x4& matrix() const { return m_matrix; }
    // Size of one texel in metres, and the depth range in metres.
    float texelMetres() const { return m_texelMetres; }
    float depthRangeMetres() const { return m_depthRange; }
    int resolution() const { return m_size; }

private:
    bool prepare(int size);

    GlName m_framebuffer;
    GlName m_depth;
    int m_size = 0;
    Matrix4x4 m_matrix;
    float m_texelMetres = 0;
    float m_depthRange = 1;
};

} // namespace vv::backend
