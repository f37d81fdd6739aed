#pragma once
// One touch of the current frame, as Input::getTouch returns it. On the desktop the mouse,
// while its first button is held, is the touch with fingerId 0. Positions in pixels from the
// bottom-left corner of the screen; deltaPosition is the movement since the previous frame.
#include "platform/math/Vector.h"

namespace vv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace vv
