#pragma once
// The desktop source of input: translates SDL events into the input system's queue. The mouse
// is pointer 0; real finger touches take the lowest free pointer id; typed text, the keys of
// Key, the wheel and focus loss (cancels held pointers) too. Finger positions are scaled by the
// input system's screen size, which the graphics device keeps current.
// Synthetic mouse events that SDL makes from touches are skipped, the fingers count.
// Wire it to the graphics device's event hook:
//     device.addEventListener([&](const void* e) { backend.handleEvent(e); });
#include <cstdint>
#include <vector>

namespace vv {
class InputSystem;
}

namespace vv::backend {

class SdlInputBackend {
public:
    explicit SdlInputBackend(InputSystem& input) : m_input(input) {}

    // sdlEvent points to an SDL_Event.
    void handleEvent(const void* sdlEvent);

private:
    struct Finger {
        std::int64_t touchId;
        std::int64_t fingerId;
        int pointerId;
    };
    int pointerFor(std::int64_t touchId, std::int64_t fingerId, bool create);
    void release(std::int64_t touchId, std::int64_t fingerId);

    InputSystem& m_input;
    std::vector<Finger> m_fingers;
    bool m_mouseHeld = false;
};

} // namespace vv::backend
