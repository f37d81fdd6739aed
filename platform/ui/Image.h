#pragma once
// A UI picture: a sprite tinted by color, or a plain rectangle of color without one. With
// preserveAspect the sprite keeps its proportions, fitted and centred in the rectangle.
// raycastTarget (on by default) makes it catch the pointer, which a dimmed background or a
// panel uses to stop clicks from reaching what lies behind.
#include <memory>

#include "platform/ui/Graphic.h"

namespace vv {

class Sprite;

class Image : public Behaviour<Image, Graphic> {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    // Where the picture goes inside a screen rectangle (smaller with preserveAspect).
    Rect pictureRect(const Rect& screen) const;
    void draw(UiDrawList& list, const UiFrame& frame) const override;
};

} // namespace vv
