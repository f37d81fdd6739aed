#pragma once
// The finger straight on an engine's input system, as the builder or a server rides: no
// window, no drawing, no UI system. It counts the presses still held.
#include "autopilot/Finger.h"

namespace vv {
class InputSystem;
}

namespace velvane::autopilot {

class InputFinger : public Finger {
public:
    explicit InputFinger(vv::InputSystem& input) : m_input(input) {}
    vv::Vector2 screenSize() const override;
    void pointerDown(vv::Vector2 point) override;
    void pointerUp(vv::Vector2 point) override;
    int held() const { return m_held; }

private:
    vv::InputSystem& m_input;
    int m_held = 0;
};

} // namespace velvane::autopilot
