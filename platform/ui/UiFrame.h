#pragma once
// The mapping from a UI element's local units to screen pixels, and the layout rule of rect
// transforms. Local units are canvas units (reference pixels) scaled by the canvas and by the
// local scales of the element's ancestors. Pure arithmetic, usable with no renderer at all.
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace vv {

class RectTransform;

struct UiFrame {
    Rect rect;           // the element's rectangle in its own local units
    Vector2 offset;      // screen = offset + scale * local
    Vector2 scale{1, 1};

    Vector2 toScreen(Vector2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }
    // Normalised (positive width and height) even under a negative scale.
    Rect toScreen(const Rect& local) const;
    Rect screenRect() const { return toScreen(rect); }
};

// The frame of a child laid out in its parent's frame. A child without a rect transform fills
// its parent. localOffset and localScale come from the child's Transform (x and y only).
UiFrame layoutChild(const UiFrame& parent, const RectTransform* child, Vector2 localOffset, Vector2 localScale);

} // namespace vv
