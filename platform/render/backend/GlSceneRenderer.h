#pragma once
// Draws the cameras of a frame with OpenGL: per camera the shadow map, the clear, opaque meshes
// near to far, the sky where they left the background, then the transparent queue (transparent meshes, sprites, lines, particles)
// by sorting order and far to near.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RenderStats.h"
#include "platform/render/backend/GlDynamicBatch.h"
#include "platform/render/backend/GlShader.h"
#include "platform/render/backend/GlShadowMap.h"

namespace vv {
class Camera;
class ParticleSystem;
class Texture;
class Texture2D;
} // namespace vv

namespace vv::backend {

// Where screen cameras draw: the screen's framebuffer, or a larger one for super-sized captures.
struct FrameTarget {
    unsigned framebuffer = 0;
    int width = 1;
    int height = 1;
};

class GlSceneRenderer {
public:
    GlSceneRenderer();
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    // Compiles the programs; false with the reason.
    bool init(std::string& error);

    // Every enabled camera: those with a target texture first, then the screen ones onto
    // target, each group by depth. A screen without a camera is cleared to black.
    void drawFrame(const FrameTarget& target, const std::vector<ParticleSystem*>& particles, RenderStats& stats);

    // Leaves GL in a plain state for overlays: target bound, full viewport, no depth test.
    void bindForOverlays(const FrameTarget& target);

private:
    struct View;
    struct QueueItem;
    struct LightSetup;

    void drawCamera(const Camera& camera, const FrameTarget& target, const std::vector<ParticleSystem*>& particles,
                    RenderStats& stats);
    void gatherLights(const View& view, LightSetup& lights) const;
    void setFrameUniforms(GlShader& shader, const View& view, const LightSetup& lights);
    bool drawSky(const Camera& camera, const View& view, RenderStats& stats);
    void drawMeshSlot(const QueueItem& item, RenderStats& stats);
    void drawSprite(const QueueItem& item);
    void drawLine(const QueueItem& item, const View& view);
    void drawParticles(const QueueItem& item, const View& view);
    unsigned textureOr(const std::shared_ptr<Texture>& texture, unsigned fallback) const;

    GlShader m_mesh;
    GlShader m_shadow;
    GlShader m_sky;
    GlShader m_batch;
    GlShadowMap m_shadowMap;
    GlDynamicBatch m_dynamic;
    GlName m_emptyVertexArray;
    std::shared_ptr<Texture2D> m_white;
    std::shared_ptr<Texture2D> m_particle;
    std::vector<QueueItem> m_opaque;
    std::vector<QueueItem> m_queue;
};

} // namespace vv::backend
