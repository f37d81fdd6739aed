#pragma once
// A slider between minValue and maxValue. Pressing on it sets the value from the pointer and
// dragging follows the pointer until release (while interactable). fillRect stretches from the
// start to the value and handleRect sits at the value (both optional, children laid out in the
// slider's rectangle). Setting the value clamps it (and rounds it with wholeNumbers) and
// notifies onValueChanged when it changes, as does changing the range.
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace vv {

class RectTransform;

class Slider : public Behaviour<Slider, Selectable> {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return m_value; }
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    bool wholeNumbers() const { return m_wholeNumbers; }
    // The value as a fraction of the range, 0 at minValue.
    float normalizedValue() const;

    void setValue(float value);
    void setValueWithoutNotify(float value);
    void setNormalizedValue(float fraction);
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);
    void setWholeNumbers(bool whole);

    void awake() override;
    void update() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void valueFromPointer(Vector2 screenPoint);
    void updateVisuals();

    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    bool m_wholeNumbers = false;
    int m_dragPointer = -1;
};

} // namespace vv
