/*
 * Works out where a rect transform lands: layoutChild turns the parent's rectangle, the anchors
 * and the child's offset and scale into a frame, and toScreen maps a local rectangle through a
 * frame to pixels. Frames chain, since a child's offset and scale are built on its parent's.
 */
#include "platform/ui/UiFrame.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace vv {

Rect UiFrame::toScreen(const Rect& local) const {
    const Vector2 a = toScreen(Vector2{local.xMin(), local.yMin()});
    const Vector2 b = toScreen(Vector2{local.xMax(), local.yMax()});
    return Rect::fromMinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

UiFrame layoutChild(const UiFrame& parent, const RectTransform* child, Vector2 localOffset, Vector2 localScale) {
    const Rect& p = parent.rect;
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta, anchored;
    if (child) {
        anchorMin = child->anchorMin;
        anchorMax = child->anchorMax;
        pivot = child->pivot;
        sizeDelta = child->sizeDelta;
        anchored = child->anchoredPosition;
    }
    const Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // The anchored span plus sizeDelta: in a parent 200 wide, anchors 0 and 1 with sizeDelta -20
    // give a width of 180.
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 pivotAt = Vector2{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y} + anchored + localOffset;

    UiFrame frame;
    frame.rect = {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
    // The child's own scale works about its pivot: local = pivot + s * (x - pivot).
    frame.scale = {parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    // Folds the fixed pivot into the offset. Under an unscaled parent at the origin, pivot 100 and
    // scale 2 give -100, so local 100 still lands on -100 + 2 * 100 = 100.
    frame.offset = parent.toScreen(Vector2{pivotAt.x * (1 - localScale.x), pivotAt.y * (1 - localScale.y)});
    return frame;
}

} // namespace vv
