/*
 * Keeps a number within a range and ties it to the pointer and to the fill and handle anchors. A
 * pointer position becomes a fraction of the rectangle, then a value, and ends in set, which
 * clamps, redraws and notifies. m_dragPointer holds the pointer being followed, or -1 when there
 * is none.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace vv {

// An empty range has no fraction to compute, so it counts as 0.
float Slider::normalizedValue() const { return m_max == m_min ? 0.0f : mathf::inverseLerp(m_min, m_max, m_value); }

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }
void Slider::setNormalizedValue(float fraction) { setValue(mathf::lerp(m_min, m_max, fraction)); }

void Slider::setMinValue(float minValue) {
    m_min = minValue;
    set(m_value, true);
}

void Slider::setMaxValue(float maxValue) {
    m_max = maxValue;
    set(m_value, true);
}

void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    set(m_value, true);
}

float Slider::clampValue(float v) const {
    // The bounds are sorted first, so a range from 10 down to 0 still clamps 12 to 10.
    float out = mathf::clamp(v, std::fmin(m_min, m_max), std::fmax(m_min, m_max));
    if (m_wholeNumbers) out = std::round(out);
    return out;
}

void Slider::set(float v, bool notify) {
    const float clamped = clampValue(v);
    const bool changed = clamped != m_value;
    m_value = clamped;
    // Redrawn even when the value stays, because the range may have moved: 5 goes from halfway in
    // 0 to 10 to a quarter in 0 to 20. It comes before the event, so listeners see the finished
    // state.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(m_value);
}

void Slider::awake() {
    Selectable::awake();
    updateVisuals();
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!isInteractive()) return;
    m_dragPointer = e.pointerId;
    valueFromPointer(e.position);
}

void Slider::onPointerUp(const PointerEvent& e) {
    Selectable::onPointerUp(e);
    // Releasing another pointer must not end this drag.
    if (e.pointerId != m_dragPointer) return;
    m_dragPointer = -1;
    if (isInteractive()) valueFromPointer(e.position);
}

void Slider::update() {
    if (m_dragPointer < 0) return;
    InputSystem* input = InputSystem::current();
    Vector2 at;
    if (!isInteractive() || !input || !input->pointerPosition(m_dragPointer, at)) {
        m_dragPointer = -1;
        return;
    }
    valueFromPointer(at);
}

void Slider::valueFromPointer(Vector2 point) {
    const RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    float t = 0;
    switch (direction) {
    // For x 100 and width 200, a pointer at 250 gives 0.75 here and 0.25 from right to left. A
    // rectangle without width gives 0 instead of a division by zero.
    case Direction::LeftToRight: t = r.width > 0 ? (point.x - r.x) / r.width : 0; break;
    case Direction::RightToLeft: t = r.width > 0 ? (r.xMax() - point.x) / r.width : 0; break;
    case Direction::BottomToTop: t = r.height > 0 ? (point.y - r.y) / r.height : 0; break;
    case Direction::TopToBottom: t = r.height > 0 ? (r.yMax() - point.y) / r.height : 0; break;
    }
    setNormalizedValue(mathf::clamp01(t));
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // One edge moves and the rest stays at 0 to 1: at 0.3 the fill spans 0 to 0.3, or 0.7 to 1
    // when reversed.
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        float& start = horizontal ? lo.x : lo.y;
        float& end = horizontal ? hi.x : hi.y;
        if (reversed)
            start = 1 - t;
        else
            end = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1 - t : t;
        // Both anchors meet at the value along the slider's axis, so the handle's length there
        // comes from its sizeDelta alone.
        Vector2 lo{0, 0}, hi{1, 1};
        (horizontal ? lo.x : lo.y) = at;
        (horizontal ? hi.x : hi.y) = at;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

} // namespace vv
