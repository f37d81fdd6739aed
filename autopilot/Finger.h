#pragma once
// The finger the autopilot rides with: it presses and lifts on the screen through the same
// input path as a player's finger. Screen points are pixels from the bottom left.
#include "platform/math/Vector.h"

namespace velvane::autopilot {

class Finger {
public:
    virtual ~Finger() = default;
    virtual vv::Vector2 screenSize() const = 0;
    virtual void pointerDown(vv::Vector2 point) = 0;
    virtual void pointerUp(vv::Vector2 point) = 0;
};

} // namespace velvane::autopilot
