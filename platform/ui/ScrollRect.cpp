/*
 * Turns drags and wheel notches into changes of the content's anchoredPosition. update gathers the
 * input, and both kinds end in scrollByPixels, which converts screen pixels to units of the
 * content's parent and then has clampContent pull the edges back. Two flags carry a gesture
 * between frames: tracking begins at the press, dragging at the threshold.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UiTree.h"

namespace vv {

namespace {
// Pixels per canvas unit of the content's parent, where its anchored position lives: the
// content's own frame scale without the content's own scale.
Vector2 parentScale(const UiFrame& frame, const RectTransform& content) {
    // With a frame scale of 2 and an own scale of 0.5, the parent has 4 pixels per unit. An own
    // scale of 0 counts as 1, to avoid dividing by it.
    const Vector3 own = content.transform().localScale();
    return {frame.scale.x / (own.x != 0 ? own.x : 1), frame.scale.y / (own.y != 0 ? own.y : 1)};
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

bool ScrollRect::pointerOverView(Vector2 point) const {
    const RectTransform* view = viewRect();
    if (!view || !view->screenRect().contains(point)) return false;
    // Being inside the rectangle is not enough: the graphic hit must belong to this object or one
    // below it, so a hit on an unrelated element does not scroll.
    GameObject* hit = ui::raycastGraphic(engine(), point);
    return hit && (hit == &gameObject() || hit->isChildOf(gameObject()));
}

void ScrollRect::update() {
    InputSystem* input = InputSystem::current();
    if (!input || !content) return;
    Vector2 pointer;
    const bool known = input->pointerPosition(0, pointer);

    if (Input::getMouseButtonDown(0) && known && pointerOverView(pointer)) {
        m_tracking = true;
        m_dragging = false;
        m_pressPointer = m_lastPointer = pointer;
    }
    if (m_tracking) {
        if (!Input::getMouseButton(0) || !known) {
            m_tracking = m_dragging = false;
        } else {
            if (!m_dragging && distance(pointer, m_pressPointer) >= kDragThreshold) {
                m_dragging = true;
                input->cancelPress(0);
            }
            if (m_dragging) scrollByPixels(pointer - m_lastPointer);
            // Kept current before the threshold is reached too, so the content does not jump: a
            // press at y 100 that goes to 106 and then 112 scrolls by 6, not 12.
            m_lastPointer = pointer;
        }
    }

    const float wheel = Input::getAxis("Mouse ScrollWheel");
    if (wheel != 0 && known && pointerOverView(pointer)) {
        const auto frame = content->frame();
        const float unit = frame ? std::fabs(frame->scale.y) : 1.0f;
        // Screen y grows upward, so wheel up moves the content down. The wheel acts sideways only
        // when vertical is off.
        const Vector2 step = vertical ? Vector2{0, -wheel} : Vector2{wheel, 0};
        scrollByPixels(step * scrollSensitivity * unit);
    }
}

void ScrollRect::onDisable() { m_tracking = m_dragging = false; }

void ScrollRect::scrollByPixels(Vector2 pixels) {
    RectTransform* c = content.get();
    if (!c) return;
    const auto frame = c->frame();
    if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
    const Vector2 scale = parentScale(*frame, *c);
    if (horizontal) c->anchoredPosition.x += pixels.x / scale.x;
    if (vertical) c->anchoredPosition.y += pixels.y / scale.y;
    clampContent();
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    const RectTransform* view = viewRect();
    if (!c || !view || c == view) return;
    const auto frame = c->frame();
    if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
    const Rect cr = frame->screenRect();
    const Rect vr = view->screenRect();
    Vector2 fix;
    if (horizontal) {
        // With the view from 0 to 100, content from 20 to 220 moves by -20 and content from -150
        // to 50 moves by 50.
        if (cr.width <= vr.width || cr.xMin() > vr.xMin())
            fix.x = vr.xMin() - cr.xMin();
        else if (cr.xMax() < vr.xMax())
            fix.x = vr.xMax() - cr.xMax();
    }
    if (vertical) {
        // The top edge is yMax, so it takes the part xMin has above.
        if (cr.height <= vr.height || cr.yMax() < vr.yMax())
            fix.y = vr.yMax() - cr.yMax();
        else if (cr.yMin() > vr.yMin())
            fix.y = vr.yMin() - cr.yMin();
    }
    if (fix == Vector2{}) return;
    const Vector2 scale = parentScale(*frame, *c);
    c->anchoredPosition.x += fix.x / scale.x;
    c->anchoredPosition.y += fix.y / scale.y;
}

} // namespace vv
