/*
 * Keeps enabled sprite renderers in a shared registry and turns a sprite's local box into a world
 * box. Enabling adds the object; disabling or destroying it takes it out.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/detail/EnabledRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace vv {

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Bounds{transform().position(), {}};
    return transformBounds(sprite->bounds(), transform().localToWorldMatrix());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::allRenderers() { return EnabledRegistry<SpriteRenderer>::all(); }

void SpriteRenderer::onEnable() { EnabledRegistry<SpriteRenderer>::add(*this); }

void SpriteRenderer::onDisable() { EnabledRegistry<SpriteRenderer>::remove(*this); }

// Covers an object destroyed while still registered, which would leave a dangling pointer in the
// list.
SpriteRenderer::~SpriteRenderer() { EnabledRegistry<SpriteRenderer>::remove(*this); }

} // namespace vv
