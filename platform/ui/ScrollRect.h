#pragma once
// A scroll view: moves content (a child of viewport, usually larger) inside viewport (its own
// rectangle when unset; give the viewport a RectMask to clip). A drag that begins over the view
// (on content buttons too) scrolls it once it has moved kDragThreshold pixels, and then the
// button under it gets no click; the wheel scrolls it while the pointer is over it
// (scrollSensitivity canvas units per notch, wheel up shows what is above). Scrolling never
// leaves a gap inside the viewport: larger content stays covering it, smaller content sits at
// the top (vertical) or left (horizontal). Content moved by other code is left where it is.
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiControl.h"

namespace vv {

class RectTransform;

class ScrollRect : public Behaviour<ScrollRect, UiControl> {
public:
    static constexpr float kDragThreshold = 10;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 30;

    // Moves the content by a distance in screen pixels, then keeps it inside the limits.
    void scrollByPixels(Vector2 pixels);

    void update() override;
    void onDisable() override;

private:
    RectTransform* viewRect() const;
    bool pointerOverView(Vector2 point) const;
    void clampContent();

    bool m_tracking = false;
    bool m_dragging = false;
    Vector2 m_lastPointer;
    Vector2 m_pressPointer;
};

} // namespace vv
