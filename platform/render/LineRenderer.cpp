/*
 * Works out a line's points in world space, and lists the renderer in a shared registry from
 * onEnable until onDisable or destruction.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/detail/EnabledRegistry.h"

namespace vv {

std::vector<Vector3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    const Matrix4x4 m = transform().localToWorldMatrix();
    for (const Vector3& p : positions) out.push_back(m.multiplyPoint3x4(p));
    return out;
}

const std::vector<LineRenderer*>& LineRenderer::allRenderers() { return EnabledRegistry<LineRenderer>::all(); }

void LineRenderer::onEnable() { EnabledRegistry<LineRenderer>::add(*this); }

void LineRenderer::onDisable() { EnabledRegistry<LineRenderer>::remove(*this); }

// Destruction takes the entry out as well, so the registry keeps no pointer to a dead renderer.
LineRenderer::~LineRenderer() { EnabledRegistry<LineRenderer>::remove(*this); }

} // namespace vv
