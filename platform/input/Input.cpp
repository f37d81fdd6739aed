/*
 * Forwards each query to the thread's current InputSystem and supplies a neutral answer when there
 * is none. The values are read at the moment of the call, so they hold whatever the system has
 * applied so far in the frame. The only state kept here is the set of axis names already reported.
 */
#include "platform/input/Input.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace vv {

namespace {
InputSystem* sys() { return InputSystem::current(); }
} // namespace

int Input::touchCount() { return sys() ? static_cast<int>(sys()->touches().size()) : 0; }

Touch Input::getTouch(int index) {
    // Without an input system touchCount() is 0, so every index ends here and the last line never
    // meets a null system.
    if (index < 0 || index >= touchCount()) {
        log::error("Input.getTouch: index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(touchCount()) + " touches)");
        Touch none;
        none.phase = TouchPhase::Ended;
        return none;
    }
    return sys()->touches()[static_cast<size_t>(index)];
}

bool Input::getMouseButton(int button) { return sys() && sys()->mouseButton(button); }
bool Input::getMouseButtonDown(int button) { return sys() && sys()->mouseButtonDown(button); }
bool Input::getMouseButtonUp(int button) { return sys() && sys()->mouseButtonUp(button); }
Vector2 Input::mousePosition() { return sys() ? sys()->mousePosition() : Vector2{}; }

bool Input::getKey(Key key) { return sys() && sys()->key(key); }
bool Input::getKeyDown(Key key) { return sys() && sys()->keyDown(key); }
bool Input::getKeyUp(Key key) { return sys() && sys()->keyUp(key); }

float Input::getAxis(std::string_view axisName) {
    if (axisName == "Mouse ScrollWheel") return sys() ? sys()->scrollDelta() : 0.0f;
    // One set per thread; insert tells whether the name is new, which limits the error to the
    // first query of each name.
    thread_local std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(axisName)).second)
        log::error("Input axis " + std::string(axisName) + " is not set up");
    return 0.0f;
}

std::string Input::inputString() { return sys() ? sys()->typedText() : std::string(); }

int Input::screenWidth() { return sys() ? sys()->screenWidth() : 1280; }
int Input::screenHeight() { return sys() ? sys()->screenHeight() : 720; }

bool Input::isPointerOverUI(int pointerId) {
    // Filled only when the pointer has a position, so a lifted finger reads as not over the UI.
    Vector2 position;
    return sys() && sys()->pointerPosition(pointerId, position) && sys()->isOverUi(position);
}

} // namespace vv
