#pragma once
// What the scripted player asks of the UI: where to press to reach an element, what text an
// element shows, and typing into a text field. Screen points in pixels from the bottom-left.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/math/Vector.h"

namespace vv {

class GameObject;
class InputSystem;

namespace ui {

// A point where a press reaches the object: the centre of its rectangle when the pointer hits
// it (or the control it belongs to) there, else the first such point on a grid over its visible
// part, else the centre (something covers it: the press lands on the cover, as a player's
// would). Nothing when the object is not laid out under an active canvas or is empty.
std::optional<Vector2> clickPoint(GameObject& object);
// Whether a press at the point reaches the object (or the control it belongs to), nothing
// covering it there.
bool pressReaches(GameObject& object, Vector2 point);
// The text a Text shows, or an InputField's text; nothing for other objects.
std::optional<std::string> displayedText(const GameObject& object);
// Focuses the object's input field and queues the text as typed (it arrives with the next
// frame). Fails when the object has no interactive input field.
Result<void> typeText(GameObject& object, std::string_view text, InputSystem& input);

} // namespace ui
} // namespace vv
