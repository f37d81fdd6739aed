/*
 * Draws a tinted sprite, or a filled rectangle when the sprite or its texture is absent, and adds
 * nothing once the combined alpha is zero or less.
 */
#include "platform/ui/Image.h"

#include "platform/render/Sprite.h"
#include "platform/ui/UiDrawList.h"

namespace vv {

Rect Image::pictureRect(const Rect& screen) const {
    if (!sprite || !preserveAspect) return screen;
    const Rect source = sprite->rect();
    if (source.width <= 0 || source.height <= 0 || screen.width <= 0 || screen.height <= 0) return screen;
    const float aspect = source.width / source.height;
    Rect out = screen;
    // The rectangle is wider than the picture, so height decides. A square sprite in 200x100
    // becomes 100x100, moved right by 50.
    if (screen.width / screen.height > aspect) {
        out.width = screen.height * aspect;
        out.x = screen.x + (screen.width - out.width) * 0.5f;
    } else {
        out.height = screen.width / aspect;
        out.y = screen.y + (screen.height - out.height) * 0.5f;
    }
    return out;
}

void Image::draw(UiDrawList& list, const UiFrame& frame) const {
    const Rect screen = frame.screenRect();
    const Color c = drawColor();
    if (c.a <= 0) return;
    if (!sprite || !sprite->texture()) {
        list.addRect(screen, c);
        return;
    }
    list.addSprite(pictureRect(screen), *sprite, sprite->uvRect(), c);
}

} // namespace vv
