/*
 * Fills in the anchor fields for two common layouts and asks Canvas for a fresh layout on each
 * rectangle query.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace vv {

void RectTransform::place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins of 10 left and 30 right give size -40 and position -10, so in a parent 100 wide the
    // element spans 10 to 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}


std::optional<UiFrame> RectTransform::frame() const { return Canvas::frameOf(gameObject()); }

Rect RectTransform::screenRect() const {
    const auto f = frame();
    return f ? f->screenRect() : Rect{};
}

Rect RectTransform::rect() const {
    const auto f = frame();
    return f ? f->rect : Rect{0, 0, sizeDelta.x, sizeDelta.y};
}

} // namespace vv
