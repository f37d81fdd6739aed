#pragma once
// The placement of a UI element inside its parent's rectangle (or the canvas). Units are
// canvas units (reference pixels, see Canvas). The anchors are fractions of the parent's
// rectangle; with equal anchors sizeDelta is the size, with spread anchors it is added to the
// anchored span. anchoredPosition moves the pivot from its anchor point. The object's
// Transform adds its local position (x, y) as a further offset and its local scale (x, y)
// about the pivot, so scale animations and position clips work on UI objects too.
// Reading screenRect lays out the chain of parents at once; there is no layout pass.
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiFrame.h"

namespace vv {

class Canvas;

class RectTransform : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // Anchors at one point (fractions of the parent), a fixed size, the pivot at that point.
    void place(Vector2 anchor, Vector2 size, Vector2 position = {});
    // Fills the parent, inset by the given margins (canvas units) on each side.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Layout of this element; nothing when it is not under an active canvas.
    std::optional<UiFrame> frame() const;
    // The element's rectangle in pixels from the bottom-left of the screen; an empty rect at
    // (0, 0) outside a canvas.
    Rect screenRect() const;
    Vector2 screenCenter() const { return screenRect().center(); }
    // The rectangle in its own local units (what children lay out in).
    Rect rect() const;
};

} // namespace vv
