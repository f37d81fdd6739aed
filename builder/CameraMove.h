#pragma once
// Drag-to-pan: while the primary pointer (mouse button or first touch) is held, the object
// moves every frame by (dx × dragSpeed, −dy × dragSpeed, 0) in world space, with (dx, dy) how
// far the pointer is from where it went down, in fractions of the screen. The step is per
// frame, not per second: a pointer held still away from its start keeps the object moving.
// mayPan, when set, is asked at the press and every frame: a press it refuses (one on the
// screen's controls or on a dragged piece, say) moves nothing until the pointer is released.
#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace velvane::builder {

class CameraMove : public vv::Behaviour<CameraMove> {
public:
    float dragSpeed = 2;
    bool panVertically = true; // off: only dx moves it
    vv::Vector3 dragOrigin;
    std::function<bool()> mayPan;

    void update() override;
    // Moving the object this frame.
    bool panning() const { return m_panning; }

private:
    bool m_held = false;
    bool m_refused = false;
    bool m_panning = false;
};

} // namespace velvane::builder
