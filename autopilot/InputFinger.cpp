/*
 * Forwards the finger's presses and lifts to the engine's input system as queued pointer events,
 * adjusting the held count with each.
 */
#include "autopilot/InputFinger.h"

#include "platform/input/InputSystem.h"

namespace velvane::autopilot {

vv::Vector2 InputFinger::screenSize() const {
    return {static_cast<float>(m_input.screenWidth()), static_cast<float>(m_input.screenHeight())};
}

void InputFinger::pointerDown(vv::Vector2 point) {
    ++m_held;
    m_input.queuePointerDown(point);
}

void InputFinger::pointerUp(vv::Vector2 point) {
    --m_held;
    m_input.queuePointerUp(point);
}

} // namespace velvane::autopilot
