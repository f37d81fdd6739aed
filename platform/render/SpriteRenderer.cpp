#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace vv {
namespace {
std::vector<SpriteRenderer*>& renderers() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
} // namespace

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Bounds{transform().position(), {}};
    return transformBounds(sprite->bounds(), transform().localToWorldMatrix());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::allRenderers() { return renderers(); }

void SpriteRenderer::onEnable() {
    auto& list = renderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void SpriteRenderer::onDisable() { std::erase(renderers(), this); }

SpriteRenderer::~SpriteRenderer() { std::erase(renderers(), this); }

} // namespace vv
