#pragma once
// Base of the visible UI elements (Image, Text): a colour, whether it catches the pointer
// (raycastTarget), and the state tint a control puts on its target graphic. A graphic draws
// its object's rectangle when its object is active below a canvas and it is enabled.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/UiFrame.h"

namespace vv {

class RectTransform;
class UiDrawList;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The colour drawn: color times the tint of a control (a pressed or dimmed button).
    Color drawColor() const { return color * m_stateTint; }
    void setStateTint(const Color& tint) { m_stateTint = tint; }

    // frame: the element's layout; called by the overlay in drawing order.
    virtual void draw(UiDrawList& list, const UiFrame& frame) const = 0;

private:
    Color m_stateTint = Color::white();
};

} // namespace vv
