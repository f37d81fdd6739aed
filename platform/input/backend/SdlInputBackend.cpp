/*
 * Turns SDL events into queued calls on the input system, with positions in pixels and y growing
 * upward. handleEvent picks the case by event type; touches first pass through pointerFor, which
 * looks up or assigns a small id in m_fingers, and release frees that id when the finger lifts.
 * m_fingers and m_mouseHeld together decide which ids are taken, so they have to follow the down
 * and up events in order. Losing window focus resets both.
 */
#include "platform/input/backend/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/InputSystem.h"

namespace vv::backend {

namespace {

// Writes key only when it returns true, so a caller must not read it after false. Both Enter keys
// map to Key::Return.
bool mapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_BACKSPACE: key = Key::Backspace; return true;
    case SDLK_DELETE: key = Key::Delete; return true;
    default: return false;
    }
}

} // namespace

void SdlInputBackend::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    const float height = static_cast<float>(m_input.screenHeight());
    const float width = static_cast<float>(m_input.screenWidth());
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        // SDL measures y down from the top edge, so it is flipped here: with a height of 600, y
        // 100 becomes 500.
        m_input.queuePointerMove({static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y)});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 at{static_cast<float>(e.button.x), height - static_cast<float>(e.button.y)};
        if (e.button.button == SDL_BUTTON_LEFT) {
            // pointerFor reads this flag to keep id 0 away from new fingers while the left button
            // is down.
            m_mouseHeld = down;
            if (down)
                m_input.queuePointerDown(at);
            else
                m_input.queuePointerUp(at);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            m_input.queueMouseButton(1, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
            m_input.queueMouseButton(2, down);
        }
        return;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // A flipped wheel reports its values negated, so -1.5 with that direction becomes 1.5
        // again.
        const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        // A purely horizontal scroll has no vertical part and queues nothing.
        if (notches != 0.0f) m_input.queueScroll(notches);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates arrive as fractions of the window, so y 0.25 at height 600 becomes
        // 450.
        const Vector2 at{e.tfinger.x * width, (1.0f - e.tfinger.y) * height};
        // Only a down event may create an entry. Motion or lift of an unknown finger, such as one
        // still touching after focus loss cleared the list, gives -1 and is dropped.
        const int id = pointerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        if (e.type == SDL_FINGERDOWN) {
            m_input.queuePointerDown(at, id, PointerSource::Touch);
        } else if (e.type == SDL_FINGERMOTION) {
            m_input.queuePointerMove(at, id, PointerSource::Touch);
        } else {
            m_input.queuePointerUp(at, id, PointerSource::Touch);
            release(e.tfinger.touchId, e.tfinger.fingerId);
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        // SDL repeats key-down events while a key is held, and those repeats are queued too.
        if (mapKey(e.key.keysym.sym, key)) m_input.queueKey(key, e.type == SDL_KEYDOWN);
        return;
    }
    case SDL_TEXTINPUT:
        m_input.queueText(e.text.text);
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_input.queueCancelPointers();
            // Forgetting the fingers along with the cancel frees their ids and makes their
            // remaining motion and lift events count as unknown.
            m_fingers.clear();
            m_mouseHeld = false;
        }
        return;
    default:
        return;
    }
}

int SdlInputBackend::pointerFor(std::int64_t touchId, std::int64_t fingerId, bool create) {
    for (const Finger& f : m_fingers)
        if (f.touchId == touchId && f.fingerId == fingerId) return f.pointerId;
    if (!create) return -1;
    int id = 0;
    // Ids are tried upward from 0. With the left button held and one finger on id 1, the next
    // finger gets 2.
    auto taken = [&](int candidate) {
        if (candidate == 0 && m_mouseHeld) return true;
        return std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.pointerId == candidate; });
    };
    while (taken(id)) ++id;
    m_fingers.push_back({touchId, fingerId, id});
    return id;
}

void SdlInputBackend::release(std::int64_t touchId, std::int64_t fingerId) {
    std::erase_if(m_fingers, [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

} // namespace vv::backend
