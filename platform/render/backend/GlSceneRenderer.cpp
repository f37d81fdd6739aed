/*
 * Draws a frame, camera by camera, into the screen's framebuffer or the cameras' target textures.
 * For each camera, drawCamera gathers the lights, renders the shadow map, clears, draws opaque
 * meshes near to far, then the sky, then a queue of transparent meshes, sprites, lines and
 * particles sorted by order and depth. Meshes are drawn at once with the mesh program, while the
 * other kinds gather in the dynamic batch, which has to be flushed before the program changes.
 * init must succeed first; bindForOverlays sets up the state for drawing over the finished frame.
 */
#include "platform/render/backend/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Skybox.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/backend/GlShaders.h"
#include "platform/render/particles/ParticleSystem.h"

namespace vv::backend {

// One camera's values, worked out once in drawCamera and shared by culling, lighting and drawing.
// The plane normals point into the visible volume.
struct GlSceneRenderer::View {
    const Camera* camera = nullptr;
    Matrix4x4 view, proj, viewProj;
    Vector3 position, forward, right, up;
    Vector2 halfExtents;
    bool orthographic = false;
    float nearPlane = 0.3f, farPlane = 1000;
    int cullingMask = ~0;
    Vector4 planes[6];
};

enum class ItemKind { Mesh, Sprite, Line, Particles };

// One thing to draw. source is untyped and cast back according to kind, so the two must agree;
// mesh and subMesh count only for ItemKind::Mesh. The pointers are borrowed and must outlive the
// camera's drawing.
struct GlSceneRenderer::QueueItem {
    ItemKind kind;
    const void* source;
    const Material* material;
    const GlMesh* mesh;
    int subMesh;
    Matrix4x4 model;
    int order;
    float depth;
    // Breaks ties in the sorts. std::sort is not stable, and without this, items of equal depth
    // could swap places between frames and flicker.
    std::uint32_t sequence;
};

// Lights packed as flat arrays for the shader. The fourth number of each vector tells the kinds
// apart: 0 with a direction, 1 with a position.
struct GlSceneRenderer::LightSetup {
    int count = 0;
    float vectors[4 * shaders::kMaxLights] = {};
    float colors[3 * shaders::kMaxLights] = {};
    float ranges[shaders::kMaxLights] = {};
    const Light* shadowLight = nullptr;
};

namespace {

// Takes a clip plane from the combined matrix: a point is inside the left one when x >= -w, which
// is row 3 plus row 0. For an orthographic camera at the origin, 5 units wide to each side, the
// sum (0.2, 0, 0, 1) is scaled to (1, 0, 0, 5), so x + 5 is the distance inside.
Vector4 plane(const Matrix4x4& m, int row, float sign) {
    const Vector4 r = m.row(3) + m.row(row) * sign;
    const float len = Vector3{r.x, r.y, r.z}.length();
    return len > 0 ? r / len : r;
}

// If even the corner farthest inward lies behind a plane, the whole box does. With plane (1, 0, 0,
// 5), a box centred at x = -7 with extent 1 has its far corner at -6, and -6 + 5 < 0 culls it. A
// box near a frustum corner may be kept although it is out of sight, which only costs a draw.
bool outside(const Vector4 planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        // The box corner farthest along the plane's normal.
        const Vector3 far{p.x >= 0 ? b.center.x + b.extents.x : b.center.x - b.extents.x,
                          p.y >= 0 ? b.center.y + b.extents.y : b.center.y - b.extents.y,
                          p.z >= 0 ? b.center.z + b.extents.z : b.center.z - b.extents.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
    }
    return false;
}

BatchVertex vertex(Vector3 p, float u, float v, Color32 c) { return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; }

// Inverse transpose of the model's 3x3 part, column-major.
void normalMatrix(const Matrix4x4& model, float out[9]) {
    // Normals must stay perpendicular under uneven scale: a model stretched by 2 along x needs its
    // normals' x multiplied by 0.5. The result is not unit length.
    const Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

std::shared_ptr<Texture2D> makeSoftDot() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    texture->name = "Default-Particle";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measures from the pixel's centre, mapped to -1..1: x = 0 gives -0.984 and x = 63
            // gives 0.984, so the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Falls from 1 in the middle to 0 at the circle's edge, and the corners beyond it
            // clamp to 0. Squaring softens the rim: pixel (31, 31) has a fade of 0.978 and an
            // alpha of 244.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            texture->setPixel(x, y, Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(fade * fade * 255))});
        }
    // With repeat, filtering at the border would blend in texels from the opposite side.
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->apply();
    return texture;
}

} // namespace

GlSceneRenderer::GlSceneRenderer() = default;

GlSceneRenderer::~GlSceneRenderer() {
    if (m_emptyVertexArray.live()) glDeleteVertexArrays(1, &m_emptyVertexArray.id);
}

// Needs a started context, since the vertex array's name is tagged with the current generation and
// would otherwise never count as live. Stops at the first program that fails to build.
bool GlSceneRenderer::init(std::string& error) {
    if (!m_mesh.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!m_shadow.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!m_sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!m_batch.build("batch", shaders::kBatchVertex, shaders::kBatchFragment, error)) return false;
    // Core GL refuses to draw without a vertex array bound, even when no attributes are read;
    // drawSky uses this one.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    m_emptyVertexArray = nameInThisContext(vao);
    m_white = Texture2D::create(1, 1, Color::white());
    m_white->name = "White";
    m_particle = makeSoftDot();
    // Sampler units are stored in the program, so setting them once is enough: unit 0 for the main
    // texture, unit 1 for the shadow map.
    m_mesh.use();
    m_mesh.set("uMainTex", 0);
    m_mesh.set("uShadowMap", 1);
    m_batch.use();
    m_batch.set("uMainTex", 0);
    glUseProgram(0);
    return true;
}

// Falls back both when there is no texture and when the texture has no GL name.
unsigned GlSceneRenderer::textureOr(const std::shared_ptr<Texture>& texture, unsigned fallback) const {
    const unsigned id = texture ? texture->nativeHandle() : 0;
    return id ? id : fallback;
}

// Adds to stats without resetting it, so the caller decides what span the counts cover.
void GlSceneRenderer::drawFrame(const FrameTarget& target, const std::vector<ParticleSystem*>& particles,
                                RenderStats& stats) {
    std::vector<Camera*> cameras = Camera::allCameras();
    // Cameras drawing into textures first (their pictures may show on screen), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // A texture camera of depth 5 and screen cameras of depths 0 and -1 are drawn as texture,
        // -1, 0. The stable sort keeps equal depths in the order of allCameras.
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    bool screenDrawn = false;
    for (const Camera* camera : cameras) {
        drawCamera(*camera, target, particles, stats);
        screenDrawn = screenDrawn || !camera->targetTexture;
    }
    // With no camera aimed at the screen, nothing else would clear it and old contents would show.
    if (!screenDrawn) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, target.width, target.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Sets each piece of state outright instead of relying on what the last camera left. The depth
// mask is turned on although depth testing is off, because glClear obeys the mask and a later
// depth clear would do nothing without it.
void GlSceneRenderer::bindForOverlays(const FrameTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    applyBlend(BlendMode::Alpha);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Expects a fresh setup, since it appends from setup.count. Lights on layers outside the camera's
// culling mask don't light that camera's picture.
void GlSceneRenderer::gatherLights(const View& view, LightSetup& setup) const {
    std::vector<const Light*> lights;
    for (const Light* l : Light::allLights())
        if (view.cullingMask & (1 << l->gameObject().layer())) lights.push_back(l);
    // Directional lights first, brightest first; the brightest one with shadows leads.
    std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
        const bool shadowA = a->type == LightType::Directional && a->shadows != LightShadows::None;
        const bool shadowB = b->type == LightType::Directional && b->shadows != LightShadows::None;
        if (shadowA != shadowB) return shadowA;
        if (a->type != b->type) return a->type == LightType::Directional;
        return a->intensity > b->intensity;
    });
    for (const Light* l : lights) {
        // Lights past the limit are dropped. After the sort these are the dimmest of the last
        // group, so directional lights are kept before other kinds.
        if (setup.count == shaders::kMaxLights) break;
        const int i = setup.count++;
        if (l->type == LightType::Directional) {
            const Vector3 d = l->transform().forward();
            setup.vectors[i * 4 + 0] = d.x;
            setup.vectors[i * 4 + 1] = d.y;
            setup.vectors[i * 4 + 2] = d.z;
            setup.vectors[i * 4 + 3] = 0;
        } else {
            const Vector3 p = l->transform().position();
            setup.vectors[i * 4 + 0] = p.x;
            setup.vectors[i * 4 + 1] = p.y;
            setup.vectors[i * 4 + 2] = p.z;
            setup.vectors[i * 4 + 3] = 1;
        }
        setup.colors[i * 3 + 0] = l->color.r * l->intensity;
        setup.colors[i * 3 + 1] = l->color.g * l->intensity;
        setup.colors[i * 3 + 2] = l->color.b * l->intensity;
        setup.ranges[i] = l->range;
        // The sort puts a shadow-casting directional light first if there is one, so checking slot
        // 0 is enough; at most one light casts shadows for a camera.
        if (i == 0 && l->type == LightType::Directional && l->shadows != LightShadows::None) setup.shadowLight = l;
    }
}

// Has to follow the shadow pass, because the matrix, depth range and texel size are read from
// m_shadowMap. Leaves the shader in use and texture unit 0 active.
void GlSceneRenderer::setFrameUniforms(GlShader& shader, const View& view, const LightSetup& lights) {
    shader.use();
    shader.set("uViewProj", view.viewProj);
    const float k = RenderSettings::ambientIntensity;
    const Color sky = RenderSettings::ambientSkyColor * k, equator = RenderSettings::ambientEquatorColor * k,
                ground = RenderSettings::ambientGroundColor * k;
    shader.set("uAmbientSky", Vector3{sky.r, sky.g, sky.b});
    shader.set("uAmbientEquator", Vector3{equator.r, equator.g, equator.b});
    shader.set("uAmbientGround", Vector3{ground.r, ground.g, ground.b});
    shader.set("uLightCount", lights.count);
    shader.setArray("uLightVector", lights.vectors, shaders::kMaxLights, 4);
    shader.setArray("uLightColor", lights.colors, shaders::kMaxLights, 3);
    shader.setArray("uLightRange", lights.ranges, shaders::kMaxLights, 1);
    shader.set("uCameraPosition", view.position);
    const LightShadows mode = lights.shadowLight ? lights.shadowLight->shadows : LightShadows::None;
    shader.set("uShadowMode", static_cast<int>(mode));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap.texture(mode));
    glActiveTexture(GL_TEXTURE0);
    if (lights.shadowLight) {
        const Light& l = *lights.shadowLight;
        shader.set("uShadowMatrix", m_shadowMap.matrix());
        shader.set("uShadowStrength", std::clamp(l.shadowStrength, 0.0f, 1.0f));
        // Bias in the map's depth units (its range is depthRangeMetres).
        shader.set("uShadowBias", 0.5f * l.shadowBias / m_shadowMap.depthRangeMetres());
        // Scales with the map's texels, since a coarser map needs a larger push: a normal bias of
        // 0.4 with texels of 0.05 m moves the lookup by 0.02 m.
        shader.set("uShadowNormalOffset", l.shadowNormalBias * m_shadowMap.texelMetres());
        shader.set("uShadowTexel", 1.0f / static_cast<float>(m_shadowMap.resolution()));
        shader.set("uShadowDistance", RenderSettings::shadowDistance);
    }
}

// Comes after the opaque meshes so that the depth test can reject sky hidden behind them, and
// writes no depth itself. True means the sky program replaced the caller's; false means that no GL
// state was touched.
bool GlSceneRenderer::drawSky(const Camera& camera, const View& view, RenderStats& stats) {
    const Skybox* own = camera.gameObject().getComponent<Skybox>();
    // The camera's own Skybox wins if it is enabled and has a material; otherwise the scene-wide
    // one is used, which may be null.
    const SkyboxMaterial* sky = own && own->enabled() && own->material ? own->material.get() : RenderSettings::skybox.get();
    if (!sky) return false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sky.use();
    m_sky.set("uInverseViewProj", view.viewProj.inverse());
    m_sky.set("uTop", Vector3{sky->topColor.r, sky->topColor.g, sky->topColor.b});
    m_sky.set("uHorizon", Vector3{sky->horizonColor.r, sky->horizonColor.g, sky->horizonColor.b});
    m_sky.set("uBottom", Vector3{sky->bottomColor.r, sky->bottomColor.g, sky->bottomColor.b});
    // The floor keeps the exponent above zero, where the gradient would lose its meaning.
    m_sky.set("uTopExponent", std::max(sky->topExponent, 0.01f));
    m_sky.set("uBottomExponent", std::max(sky->bottomExponent, 0.01f));
    // The sun follows the first directional light in allLights, whatever its brightness or layer,
    // and stands straight overhead when there is none.
    Vector3 toSun{0, 1, 0};
    for (const Light* l : Light::allLights())
        if (l->type == LightType::Directional) {
            toSun = -l->transform().forward();
            break;
        }
    m_sky.set("uSunDirection", toSun);
    // No cosine reaches 2, so a size of zero or less sends a limit that no view direction can
    // meet. A size of 60 degrees would send 0.5.
    m_sky.set("uSunCos", sky->sunSizeDegrees > 0 ? std::cos(sky->sunSizeDegrees * mathf::kDeg2Rad) : 2.0f);
    m_sky.set("uSunColor", Vector3{sky->sunColor.r, sky->sunColor.g, sky->sunColor.b});
    m_sky.set("uStarIntensity", std::max(sky->starIntensity, 0.0f));
    m_sky.set("uStarDensity", std::clamp(sky->starDensity, 0.0f, 1.0f));
    glBindVertexArray(m_emptyVertexArray.id);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    return true;
}

// Draws one camera from start to end. The order matters: shadows first because they need their own
// target, then the clear, opaque meshes, sky, and last the sorted queue, which blends over all of
// these. Returns early, without counting the camera, when its texture has no framebuffer or its
// rectangle covers no pixels.
void GlSceneRenderer::drawCamera(const Camera& camera, const FrameTarget& target,
                                 const std::vector<ParticleSystem*>& particles, RenderStats& stats) {
    unsigned framebuffer = target.framebuffer;
    int targetW = target.width, targetH = target.height;
    if (camera.targetTexture) {
        framebuffer = camera.targetTexture->framebufferHandle();
        // Framebuffer 0 is the window, so going on would paint this camera's picture over the
        // screen.
        if (framebuffer == 0) return;
        targetW = camera.targetTexture->width();
        targetH = camera.targetTexture->height();
    }
    const Rect r = camera.rect;
    // Edges are rounded rather than sizes, so neighbouring cameras meet exactly: at 801 pixels a
    // split at 0.5 rounds to 401, giving 0..401 and 401..801 with neither gap nor overlap.
    const int x0 = static_cast<int>(std::lround(std::clamp(r.xMin(), 0.0f, 1.0f) * targetW));
    const int y0 = static_cast<int>(std::lround(std::clamp(r.yMin(), 0.0f, 1.0f) * targetH));
    const int x1 = static_cast<int>(std::lround(std::clamp(r.xMax(), 0.0f, 1.0f) * targetW));
    const int y1 = static_cast<int>(std::lround(std::clamp(r.yMax(), 0.0f, 1.0f) * targetH));
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.cameras;

    View view;
    view.camera = &camera;
    view.view = camera.worldToCameraMatrix();
    view.proj = camera.projectionMatrix();
    view.viewProj = view.proj * view.view;
    const Transform& t = camera.transform();
    view.position = t.position();
    view.forward = t.forward();
    view.right = t.right();
    view.up = t.up();
    // Half the view's width and height: at distance 1 for a perspective camera, at any distance
    // for an orthographic one. A vertical field of view of 60 degrees has proj(1, 1) = 1.732 and
    // gives 0.577.
    view.halfExtents = {1.0f / view.proj(0, 0), 1.0f / view.proj(1, 1)};
    view.orthographic = camera.orthographic;
    view.nearPlane = camera.nearClipPlane;
    view.farPlane = camera.farClipPlane;
    view.cullingMask = camera.cullingMask;
    // Each of the rows x, y and z gives two opposite planes, with + for the lower limit and - for
    // the upper one.
    for (int i = 0; i < 3; ++i) {
        view.planes[i * 2] = plane(view.viewProj, i, 1.0f);
        view.planes[i * 2 + 1] = plane(view.viewProj, i, -1.0f);
    }

    LightSetup lights;
    gatherLights(view, lights);
    const auto& renderers = MeshRenderer::allRenderers();
    if (lights.shadowLight) {
        ShadowView sv{view.position, view.forward, view.right, view.up, view.halfExtents, view.orthographic,
                      view.nearPlane, view.farPlane};
        stats.drawCalls += m_shadowMap.render(*lights.shadowLight, sv, renderers, view.cullingMask, m_shadow);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport but obeys the scissor box; without it, a camera covering part
    // of the target would wipe the other cameras' pictures.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    // Clearing obeys the write masks too, so they must be on before the switch below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
    case CameraClear::Skybox:
    case CameraClear::SolidColor:
        // Skybox cameras clear to the background colour as well, which remains visible if no sky
        // material is found. The screen stays opaque, while a texture keeps the background's own
        // alpha.
        glClearColor(bg.r, bg.g, bg.b, camera.targetTexture ? bg.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    // Opaque meshes now; transparent parts, sprites, lines and particles into the queue.
    m_queue.clear();
    // Both lists are members, so their memory is reused from camera to camera.
    m_opaque.clear();
    std::uint32_t sequence = 0;
    // Distance along the view direction, not in a straight line: from the origin looking along z,
    // the point (3, 0, 4) has depth 4, not 5.
    auto viewDepth = [&](Vector3 p) { return dot(p - view.position, view.forward); };

    setFrameUniforms(m_mesh, view, lights);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces are clockwise here, the opposite of GL's default.
    glFrontFace(GL_CW);
    for (const MeshRenderer* renderer : renderers) {
        if (!(view.cullingMask & (1 << renderer->gameObject().layer()))) continue;
        const MeshFilter* filter = renderer->meshFilter();
        if (!filter || !filter->mesh || filter->mesh->vertexCount() == 0) continue;
        const Matrix4x4 model = renderer->transform().localToWorldMatrix();
        const Bounds world = transformBounds(filter->mesh->bounds(), model);
        if (outside(view.planes, world)) {
            ++stats.culled;
            continue;
        }
        const GlMesh* gpu = prepareMesh(*filter->mesh);
        if (!gpu || gpu->subMeshes.empty()) continue;
        const int subCount = static_cast<int>(gpu->subMeshes.size());
        const int slots = std::max(subCount, static_cast<int>(renderer->materials.size()));
        for (int slot = 0; slot < slots; ++slot) {
            const Material* material = slot < static_cast<int>(renderer->materials.size())
                                           ? renderer->materials[static_cast<size_t>(slot)].get()
                                           : nullptr;
            if (!material) material = Material::missingStandIn().get();
            QueueItem item{ItemKind::Mesh, renderer, material, gpu, std::min(slot, subCount - 1), model,
                           renderer->sortingOrder, viewDepth(world.center), sequence++};
            (material->transparent ? m_queue : m_opaque).push_back(item);
        }
    }
    // Near to far, so hidden surfaces fail the depth test before they are shaded.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const QueueItem& a, const QueueItem& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    for (const QueueItem& item : m_opaque) drawMeshSlot(item, stats);
    // The mesh program has to be bound again after the sky, because transparent meshes in the
    // queue rely on it. Its frame uniforms survive the switch.
    if (camera.clearFlags == CameraClear::Skybox && drawSky(camera, view, stats)) m_mesh.use();
    glDepthMask(GL_TRUE);

    for (const SpriteRenderer* s : SpriteRenderer::allRenderers()) {
        if (!s->sprite || !(view.cullingMask & (1 << s->gameObject().layer()))) continue;
        const Bounds world = s->bounds();
        if (outside(view.planes, world)) {
            ++stats.culled;
            continue;
        }
        // The material may be null here, unlike for meshes; drawSprite then uses alpha blending
        // and the sprite's own colour.
        m_queue.push_back({ItemKind::Sprite, s, s->material.get(), nullptr, 0, s->transform().localToWorldMatrix(),
                           s->sortingOrder, viewDepth(world.center), sequence++});
    }
    for (const LineRenderer* l : LineRenderer::allRenderers()) {
        // A line needs two points to have a segment, and drawLine relies on this check when it
        // takes the first point.
        if (l->positions.size() < 2 || !(view.cullingMask & (1 << l->gameObject().layer()))) continue;
        m_queue.push_back({ItemKind::Line, l, l->material.get(), nullptr, 0, Matrix4x4{}, l->sortingOrder,
                           viewDepth(l->transform().position()), sequence++});
    }
    for (const ParticleSystem* p : particles) {
        if (!p->rendererEnabled || p->particles().empty() || !(view.cullingMask & (1 << p->gameObject().layer())))
            continue;
        // The particle system keeps its material opaque to stay free of the renderer; it
        // holds a vv::Material.
        m_queue.push_back({ItemKind::Particles, p, static_cast<const Material*>(p->material.get()), nullptr, 0,
                           Matrix4x4{}, p->sortingOrder, viewDepth(p->transform().position()), sequence++});
    }
    std::sort(m_queue.begin(), m_queue.end(), [](const QueueItem& a, const QueueItem& b) {
        // Sorting order outranks distance, and within one order the farthest goes first so that
        // nearer items blend over it. Order 0 at depths 2 and 9 with order 1 at depth 20 are drawn
        // as 9, 2, 20.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });

    glEnable(GL_BLEND);
    // Transparent items are still hidden by opaque ones but write no depth, so they can't cut
    // holes into what is blended after them.
    glDepthMask(GL_FALSE);
    bool batchBound = false;
    for (const QueueItem& item : m_queue) {
        if (item.kind == ItemKind::Mesh) {
            // Gathered geometry lies behind this mesh in the sorted order and needs the batch
            // program, so it is drawn before the switch.
            if (batchBound) {
                stats.drawCalls += m_dynamic.flush();
                batchBound = false;
                m_mesh.use();
            }
            applyBlend(item.material->blend);
            drawMeshSlot(item, stats);
            continue;
        }
        // Culling goes off because drawMeshSlot may have left it on, and flipped sprites or
        // ribbons can face either way.
        if (!batchBound) {
            m_batch.use();
            m_batch.set("uViewProj", view.viewProj);
            glDisable(GL_CULL_FACE);
            batchBound = true;
        }
        switch (item.kind) {
        case ItemKind::Sprite: drawSprite(item); break;
        case ItemKind::Line: drawLine(item, view); break;
        case ItemKind::Particles: drawParticles(item, view); break;
        case ItemKind::Mesh: break;
        }
    }
    // The rest must go out while this camera's matrix and framebuffer are still bound.
    if (batchBound) stats.drawCalls += m_dynamic.flush();
    // Restore the defaults the next draws expect.
    m_dynamic.use(0, BlendMode::Alpha);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws one sub-mesh with one material. Expects the mesh program in use with its frame uniforms
// set, and leaves blending and the depth mask to the caller.
void GlSceneRenderer::drawMeshSlot(const QueueItem& item, RenderStats& stats) {
    const auto& renderer = *static_cast<const MeshRenderer*>(item.source);
    const Material& material = *item.material;
    const GlSubMesh& range = item.mesh->subMeshes[static_cast<size_t>(item.subMesh)];
    if (range.indexCount == 0) return;
    m_mesh.set("uModel", item.model);
    float normals[9];
    normalMatrix(item.model, normals);
    m_mesh.setMatrix3("uNormalMatrix", normals);
    m_mesh.set("uTexST", Vector4{material.mainTextureScale.x, material.mainTextureScale.y, material.mainTextureOffset.x,
                                 material.mainTextureOffset.y});
    m_mesh.set("uColor", material.color);
    m_mesh.set("uEmission", Vector3{material.emissionColor.r, material.emissionColor.g, material.emissionColor.b});
    m_mesh.set("uLit", material.shader == MaterialShader::Lit ? 1 : 0);
    m_mesh.set("uReceiveShadows", renderer.receiveShadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOr(material.mainTexture, m_white->nativeHandle()));
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // A mirroring scale turns the winding around.
    glFrontFace(item.model.determinant() < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->buffers.array.id);
    // With a buffer bound, the pointer argument is a byte offset: firstIndex 6 with 4-byte indices
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(GLuint)));
    ++stats.drawCalls;
    stats.triangles += range.indexCount / 3;
}

// Transforms the corners on the CPU, so sprites with different transforms can share one draw call.
// The batch's use comes before addQuad, because it first draws what was gathered under another
// texture or blend.
void GlSceneRenderer::drawSprite(const QueueItem& item) {
    const auto& s = *static_cast<const SpriteRenderer*>(item.source);
    const Sprite& sprite = *s.sprite;
    const BlendMode blend = item.material ? item.material->blend : BlendMode::Alpha;
    m_dynamic.use(textureOr(sprite.texture(), m_white->nativeHandle()), blend);
    const Color tint = item.material ? s.color * item.material->color : s.color;
    const Color32 c = toColor32(tint);
    const Bounds local = sprite.bounds();
    float xa = local.min().x, xb = local.max().x, ya = local.min().y, yb = local.max().y;
    // Negating both edges mirrors around the local origin, not the sprite's middle: edges -1 and 3
    // become 1 and -3. The texture coordinates stay with their corners, so the picture turns too.
    if (s.flipX) {
        xa = -xa;
        xb = -xb;
    }
    if (s.flipY) {
        ya = -ya;
        yb = -yb;
    }
    const Rect uv = sprite.uvRect();
    const Matrix4x4& m = item.model;
    m_dynamic.addQuad(vertex(m.multiplyPoint3x4({xa, ya, 0}), uv.xMin(), uv.yMin(), c),
                      vertex(m.multiplyPoint3x4({xa, yb, 0}), uv.xMin(), uv.yMax(), c),
                      vertex(m.multiplyPoint3x4({xb, yb, 0}), uv.xMax(), uv.yMax(), c),
                      vertex(m.multiplyPoint3x4({xb, ya, 0}), uv.xMax(), uv.yMin(), c));
}

// Builds a ribbon that faces the camera, with two vertices at each point and two triangles for
// each segment. Width, colour and the texture's u follow the distance along the line, not the
// point's number.
void GlSceneRenderer::drawLine(const QueueItem& item, const View& view) {
    const auto& line = *static_cast<const LineRenderer*>(item.source);
    std::vector<Vector3> points = line.worldPositions();
    // The first point is repeated to close the ring. Its copy lies at n - 1, so the last original
    // point is n - 2; the neighbour lookups below use this to give both ends of the seam the same
    // direction.
    if (line.loop) points.push_back(points.front());
    const size_t n = points.size();
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + distance(points[i], points[i - 1]);
    // When all points coincide the length is zero, and dividing by 1 instead keeps t at 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;

    const BlendMode blend = item.material ? item.material->blend : BlendMode::Alpha;
    const Color tint = item.material ? item.material->color : Color::white();
    m_dynamic.use(textureOr(item.material ? item.material->mainTexture : nullptr, m_white->nativeHandle()), blend);
    // Read after use, which may draw the batch; an index taken earlier could refer to vertices
    // already gone.
    const std::uint32_t first = m_dynamic.base();
    for (size_t i = 0; i < n; ++i) {
        const float t = along[i] / total;
        const Vector3 prev = i > 0 ? points[i - 1] : (line.loop ? points[n - 2] : points[i]);
        const Vector3 next = i + 1 < n ? points[i + 1] : (line.loop ? points[1] : points[i]);
        const Vector3 tangent = next - prev;
        // Orthographic view rays are parallel, so one direction serves all points; in perspective
        // it differs from point to point.
        const Vector3 toCamera = view.orthographic ? -view.forward : view.position - points[i];
        Vector3 side = cross(tangent, toCamera).normalized();
        // The cross product vanishes when neighbouring points coincide or the line runs straight
        // at the camera; the camera's up keeps some width there.
        if (side == Vector3::zero()) side = view.up;
        // Half the width to each side: from 0.2 to 0.4, the middle of the line gets a side of
        // 0.15.
        side *= 0.5f * mathf::lerp(line.startWidth, line.endWidth, t);
        const Color32 c = toColor32(lerp(line.startColor, line.endColor, t) * tint);
        m_dynamic.add(vertex(points[i] - side, t, 0, c));
        m_dynamic.add(vertex(points[i] + side, t, 1, c));
    }
    // Point i owns vertices first + 2i and the one after it. With first = 10, segment 1 starts at
    // 12 and gives the triangles 12, 13, 15 and 12, 15, 14.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = first + 2 * i;
        for (std::uint32_t index : {a, a + 1, a + 3, a, a + 3, a + 2}) m_dynamic.addIndex(index);
    }
}

// Turns each particle into a quad in the camera's plane. Without a texture the soft dot is used,
// not the plain white that sprites and lines get.
void GlSceneRenderer::drawParticles(const QueueItem& item, const View& view) {
    const auto& system = *static_cast<const ParticleSystem*>(item.source);
    const BlendMode blend = item.material ? item.material->blend : BlendMode::Alpha;
    const Color tint = item.material ? item.material->color : Color::white();
    m_dynamic.use(textureOr(item.material ? item.material->mainTexture : nullptr, m_particle->nativeHandle()), blend);
    const bool world = system.simulationSpaceWorld();
    const Matrix4x4 model = system.transform().localToWorldMatrix();
    // Particles simulated in world space ignore the system's transform, for size as well as
    // position. Otherwise the scale applies, and fabs below keeps a mirrored system from flipping
    // its quads.
    const Vector3 scale = world ? Vector3::one() : system.transform().lossyScale();
    for (const Particle& p : system.particles()) {
        const Vector3 c = world ? p.position : model.multiplyPoint3x4(p.position);
        const float radians = p.rotation * mathf::kDeg2Rad;
        const float cs = std::cos(radians), sn = std::sin(radians);
        // Turns the two axes within the camera's plane: at 90 degrees right becomes the view's up
        // and up becomes its left. The factor 0.5 is there because the corners lie half a size
        // from the centre.
        const Vector3 right = (view.right * cs + view.up * sn) * (0.5f * p.size * std::fabs(scale.x));
        const Vector3 up = (view.up * cs - view.right * sn) * (0.5f * p.sizeY * std::fabs(scale.y));
        const Color32 col = toColor32(p.color * tint);
        m_dynamic.addQuad(vertex(c - right - up, 0, 0, col), vertex(c - right + up, 0, 1, col),
                          vertex(c + right + up, 1, 1, col), vertex(c + right - up, 1, 0, col));
    }
}

} // namespace vv::backend
