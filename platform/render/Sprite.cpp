/*
 * Cuts a rectangle out of a texture and converts it into texture coordinates for sampling and a
 * box in metres around the pivot. Creation limits the rectangle and replaces an unusable scale, so
 * the later conversions divide without checks.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace vv {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // The edges are clamped, not the size: x 50 with width 30 on a texture 64 wide becomes x
        // 50 with width 14.
        const Rect clamped = Rect::fromMinMax(std::clamp(rect.xMin(), 0.0f, w), std::clamp(rect.yMin(), 0.0f, h),
                                              std::clamp(rect.xMax(), 0.0f, w), std::clamp(rect.yMax(), 0.0f, h));
        if (!(clamped == rect))
            log::warning("sprite rectangle outside texture \"" + texture->name + "\" was clamped to it");
        rect = clamped;
    }
    sprite->m_texture = std::move(texture);
    // Without a texture the clamp above is skipped, so negative sizes are cut to 0 here.
    sprite->m_rect = Rect{rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f)};
    sprite->m_pivot = pivot;
    // size() divides by this, so zero, negative and NaN values become 100.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return sprite;
}

Rect Sprite::uvRect() const {
    if (!m_texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(m_texture->width()), h = static_cast<float>(m_texture->height());
    return {m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h};
}

Bounds Sprite::bounds() const {
    const Vector2 s = size();
    // For 200x100 pixels at 100 per unit the size is 2x1; a centre pivot gives corners (-1, -0.5)
    // and (1, 0.5).
    const Vector2 lo{-m_pivot.x * s.x, -m_pivot.y * s.y};
    return Bounds::fromMinMax({lo.x, lo.y, 0}, {lo.x + s.x, lo.y + s.y, 0});
}

} // namespace vv
