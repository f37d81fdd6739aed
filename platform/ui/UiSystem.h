#pragma once
// Connects the UI to input: while it lives, the input system asks the UI first what is under
// the pointer (the topmost UI element taking pointer events, see detail/UiTree.h) and reads the
// screen size the UI lays out with (the graphics device's Screen). Create one after the
// input system; drawing is separate (UiOverlay).
namespace vv {

class Engine;
class InputSystem;

class UiSystem {
public:
    UiSystem(Engine& engine, InputSystem& input);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

private:
    InputSystem& m_input;
};

} // namespace vv
