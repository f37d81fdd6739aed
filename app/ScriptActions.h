#pragma once
// What the scripted player needs from the presentation layer: where an object is on the
// screen, the pointer (also the finger the autopilot rides with) and keys (through the same
// input path as a player's), typing, texts and screenshots. Screen points are pixels from the
// bottom left.
#include <optional>
#include <string>

#include "autopilot/Finger.h"
#include "platform/core/Result.h"
#include "platform/math/Vector.h"

namespace vv {
class GameObject;
}

namespace velvane::app {

class ScriptActions : public autopilot::Finger {
public:
    // The point a player would press to hit this object (a UI element's centre, a collider's
    // centre on screen), or nothing when it has neither.
    virtual std::optional<vv::Vector2> screenPointOf(vv::GameObject& object) = 0;
    virtual void pointerMove(vv::Vector2 point) = 0;
    // Wheel notches, positive away from the user.
    virtual void scroll(float notches) = 0;
    // name: space, right, left, up, down, escape, return
    virtual void key(const std::string& name, bool down) = 0;
    // Fails when the object takes no text.
    virtual vv::Result<void> typeText(vv::GameObject& object, const std::string& text) = 0;
    virtual std::optional<std::string> textOf(vv::GameObject& object) = 0;
    // Captures the next drawn frame into a PNG file.
    virtual vv::Result<void> screenshot(const std::string& path) = 0;
};

} // namespace velvane::app
