/*
 * Renders the depth of shadow casters, seen along a light's direction, into a square texture. Each
 * render fits an orthographic box around the part of the view that shadows reach, draws the
 * casters that touch it, and keeps the matrix, texel size and depth range that describe the
 * result. The texture is reallocated only when its size changes, and a 1x1 one serves until a
 * first render. Rendering leaves the shadow framebuffer and its viewport set, so the caller must
 * bind its own target afterwards.
 */
#include "platform/render/backend/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/backend/GlShader.h"

namespace vv::backend {
namespace {

// Room behind the view for casters between it and the light, metres.
constexpr float kCasterReach = 60.0f;

} // namespace

GlShadowMap::~GlShadowMap() {
    if (m_framebuffer.live()) glDeleteFramebuffers(1, &m_framebuffer.id);
    if (m_depth.live()) glDeleteTextures(1, &m_depth.id);
}

bool GlShadowMap::prepare(int size) {
    if (m_depth.live() && m_size == size) return true;
    if (!m_depth.live()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        m_depth = nameInThisContext(id);
    }
    // The texture name survives a change of size; only its storage is replaced.
    glBindTexture(GL_TEXTURE_2D, m_depth.id);
    // The 1x1 stand-in, used before any shadow is drawn, holds the far plane: lit everywhere.
    const GLuint far = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 size == 1 ? &far : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return the comparison, 1 where the reference is at or nearer
    // than the stored depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    m_size = size;
    // The 1x1 texture is only sampled, never drawn into, so it needs no framebuffer.
    if (size == 1) return true;
    if (!m_framebuffer.live()) {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        m_framebuffer = nameInThisContext(id);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth.id, 0);
    // There is no colour attachment, and older desktop GL calls a framebuffer incomplete if its
    // draw or read buffer names one that is absent.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

unsigned GlShadowMap::texture(LightShadows mode) {
    if (!m_depth.live()) prepare(1);
    glBindTexture(GL_TEXTURE_2D, m_depth.id);
    // With comparison on, linear filtering blends the results of neighbouring texels, which
    // softens the edge. A filter must be set before sampling: GL's default minification expects
    // mipmaps, and this texture has none.
    const GLint filter = mode == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return m_depth.id;
}

int GlShadowMap::render(const Light& light, const ShadowView& view, const std::vector<MeshRenderer*>& casters,
                        int cullingMask, GlShader& depthShader) {
    const int size = std::clamp(RenderSettings::shadowResolution, 256, 8192);
    if (!prepare(size)) return 0;

    // A sphere around the slice of the view that shadows reach: its size does not change as
    // the camera turns, so the map's texels stay put and edges do not crawl.
    const float nearD = view.nearPlane;
    // Keeps the slice at least a centimetre deep even when the shadow distance ends before the
    // near plane.
    const float farD = std::max(nearD + 0.01f, std::min(view.farPlane, RenderSettings::shadowDistance));
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD}) {
        // Perspective half extents are those at distance 1 and grow with depth: 0.5 becomes 10 at
        // 20 metres. Orthographic ones stay the same.
        const float s = view.orthographic ? 1.0f : d;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] = view.position + view.forward * d + view.right * (sx * view.halfExtents.x * s) +
                               view.up * (sy * view.halfExtents.y * s);
    }
    Vector3 center;
    for (const Vector3& c : corners) center += c;
    center /= 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, distance(c, center));
    // Rounds up to the next half metre, 23.2 to 23.5, so that tiny float differences between
    // frames do not change the texel size.
    radius = std::ceil(radius * 2.0f) * 0.5f;

    const Quaternion rotation = light.transform().rotation();
    const Quaternion toLight = inverse(rotation);
    const float texel = 2.0f * radius / static_cast<float>(size);
    Vector3 local = toLight * center;
    // Moves the centre in whole texels only, as seen by the light, so a moving camera does not
    // make edges shimmer. With radius 32 and size 2048 a texel is 0.03125 metres, and x 10.05
    // snaps to 10.03125.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const float back = radius + kCasterReach;
    // Steps back against the light, so depth runs from 0 here to m_depthRange at the sphere's far
    // side. With radius 32 the origin lies 92 metres behind the centre, the sphere spans 60 to
    // 124, and the first 60 are left for casters in front of it.
    const Vector3 origin = rotation * Vector3{local.x, local.y, local.z - back};
    const Matrix4x4 lightView = Matrix4x4::rotate(toLight) * Matrix4x4::translate(-origin);
    m_depthRange = back + radius;
    const Matrix4x4 lightProj = Matrix4x4::ortho(-radius, radius, -radius, radius, 0.0f, m_depthRange);
    m_matrix = lightProj * lightView;
    m_texelMetres = texel;

    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.id);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    // Has to precede the clear, which leaves depth untouched while the depth mask is off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Lets single-sided meshes cast a shadow whichever side faces the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth slightly away from the light, more on steep slopes, so lit surfaces do
    // not shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    depthShader.use();
    depthShader.set("uLightViewProj", m_matrix);

    int draws = 0;
    for (const MeshRenderer* renderer : casters) {
        if (!renderer->castShadows || !(cullingMask & (1 << renderer->gameObject().layer()))) continue;
        const MeshFilter* filter = renderer->meshFilter();
        if (!filter || !filter->mesh) continue;
        const Matrix4x4 model = renderer->transform().localToWorldMatrix();
        const Bounds world = transformBounds(filter->mesh->bounds(), model);
        const Vector3 inLight = lightView.multiplyPoint3x4(world.center);
        // The caster is tested as a sphere around its bounds, which may keep one that just misses
        // the box but does not drop one that reaches in.
        const float reach = world.extents.length();
        if (std::fabs(inLight.x) > radius + reach || std::fabs(inLight.y) > radius + reach ||
            inLight.z + reach < 0.0f || inLight.z - reach > m_depthRange)
            continue;
        const GlMesh* gpu = prepareMesh(*filter->mesh);
        if (!gpu) continue;
        depthShader.set("uModel", model);
        glBindVertexArray(gpu->buffers.array.id);
        // Surplus materials redraw the last submesh: two submeshes with three materials draw 0, 1,
        // 1. A submesh without a material still casts, while a transparent material skips its
        // slot.
        const int slots = std::max(static_cast<int>(gpu->subMeshes.size()), static_cast<int>(renderer->materials.size()));
        for (int slot = 0; slot < slots; ++slot) {
            const int sub = std::min(slot, static_cast<int>(gpu->subMeshes.size()) - 1);
            const Material* material = slot < static_cast<int>(renderer->materials.size())
                                           ? renderer->materials[static_cast<size_t>(slot)].get()
                                           : nullptr;
            if (material && material->transparent) continue;
            const GlSubMesh& range = gpu->subMeshes[static_cast<size_t>(sub)];
            if (range.indexCount == 0) continue;
            glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(GLuint)));
            ++draws;
        }
    }
    glBindVertexArray(0);
    // Left on, the offset would also shift the depth of filled triangles drawn after this pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return draws;
}

} // namespace vv::backend
