#pragma once
// A rectangle of a texture with a pivot, drawn by SpriteRenderer in the world and by the UI's
// images. The rectangle is in texture pixels from the bottom-left; the pivot is a fraction of
// the rectangle ((0, 0) bottom-left, (0.5, 0.5) centre) and is where the object's position
// falls. pixelsPerUnit texture pixels make one metre in the world.
#include <memory>
#include <string>

#include "platform/math/Geometry.h"

namespace vv {

class Texture;

class Sprite {
public:
    // The rectangle is clamped to the texture (with a log line when it had to be); without a
    // texture the sprite is a white rectangle of rect's size.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    std::string name;

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    Rect rect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 pivotPixels() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // Size in metres.
    Vector2 size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }
    // The rectangle in texture coordinates (0..1, v from the bottom).
    Rect uvRect() const;
    // Local box around the pivot, metres, z = 0.
    Bounds bounds() const;

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit = 100;
};

} // namespace vv
