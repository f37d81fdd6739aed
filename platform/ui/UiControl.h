#pragma once
// Base of UI elements that take pointer events (buttons, toggles, sliders, text fields, scroll
// views). A pointer hit on a graphic goes to the nearest object at or above it that carries a
// UiControl; without one, to the graphic's own object. Derive game components from it
// (Behaviour<Self, UiControl>) to receive pointer events from the graphics below them.
#include "platform/core/Component.h"

namespace vv {

class RectTransform;

class UiControl : public Component {
public:
    RectTransform* rectTransform() const;
};

} // namespace vv
