#pragma once
// Input as game code reads it, for the current frame. The state is updated once per frame by
// the InputSystem (in beforeFrame), so every component sees the same values during a frame.
// Positions in pixels from the bottom-left corner of the screen. Without an input system every
// query reads as "nothing pressed" and the screen as 1280x720.
#include <string>
#include <string_view>

#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector.h"

namespace vv {

class Input {
public:
    // Touches held or ended this frame; on the desktop the held mouse is touch 0.
    static int touchCount();
    // index in [0, touchCount()); out of range logs an error and returns an ended touch.
    static Touch getTouch(int index);

    // Button 0 is the mouse's first button (and the first touch), 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button); // went down this frame
    static bool getMouseButtonUp(int button);   // went up this frame
    static Vector2 mousePosition();

    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);

    // "Mouse ScrollWheel": wheel notches this frame (1 per notch, positive away from the user).
    // An unknown axis name logs an error once and reads 0.
    static float getAxis(std::string_view axisName);
    // Text typed this frame, UTF-8.
    static std::string inputString();

    static int screenWidth();
    static int screenHeight();

    // Whether the pointer (the mouse, or touch pointerId) is over a UI element that takes
    // pointer events.
    static bool isPointerOverUI(int pointerId = 0);
};

} // namespace vv
