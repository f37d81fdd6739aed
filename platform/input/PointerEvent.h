#pragma once
// What a component's onPointerDown/Up/Enter/Exit/Click receives. The input system delivers
// these in its beforeFrame, before any component's update, to every component of the target
// object (disabled components too, so a component checks enabled() itself where it matters).
// Positions in pixels from the bottom-left corner of the screen.
#include "platform/math/Vector.h"

namespace vv {

class GameObject;

struct PointerEvent {
    int pointerId = 0;         // 0: the mouse or the first touch
    Vector2 position;          // where the pointer is now
    Vector2 pressPosition;     // where it went down (its current position when not pressed)
    Vector2 delta;             // movement since the previous event of this pointer
    bool pressed = false;      // the pointer is held down
    GameObject* target = nullptr; // the object that receives the event
};

} // namespace vv
