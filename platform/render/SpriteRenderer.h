#pragma once
// Draws a sprite in the world on its object's XY plane (metres from the sprite's pixels per
// unit), tinted by color, mirrored by flipX/flipY about the pivot. Sprites blend by alpha and
// are drawn with the transparent queue: lower sortingOrder first, then far to near. The
// optional material tints too (its colour) and may blend additively; its texture is not used.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace vv {

class Sprite;
class Material;

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    std::shared_ptr<Material> material;

    // World box of the drawn sprite.
    Bounds bounds() const;

    static const std::vector<SpriteRenderer*>& allRenderers();

    void onEnable() override;
    void onDisable() override;
    ~SpriteRenderer() override;
};

} // namespace vv
