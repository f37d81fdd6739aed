#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace vv {
namespace {
std::vector<LineRenderer*>& renderers() {
    static std::vector<LineRenderer*> list;
    return list;
}
} // namespace

std::vector<Vector3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    const Matrix4x4 m = transform().localToWorldMatrix();
    for (const Vector3& p : positions) out.push_back(m.multiplyPoint3x4(p));
    return out;
}

const std::vector<LineRenderer*>& LineRenderer::allRenderers() { return renderers(); }

void LineRenderer::onEnable() {
    auto& list = renderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void LineRenderer::onDisable() { std::erase(renderers(), this); }

LineRenderer::~LineRenderer() { std::erase(renderers(), this); }

} // namespace vv
