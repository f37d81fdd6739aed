#pragma once
// The keys game code reads (Input::getKey*) and the scripted player presses by name, plus the
// editing keys a text field needs. Names are lower case: "space", "right", "left", "up",
// "down", "escape", "return", "backspace", "delete".
#include <optional>
#include <string_view>

namespace vv {

enum class Key { Space, Right, Left, Up, Down, Escape, Return, Backspace, Delete };

inline constexpr int kKeyCount = 9;

std::string_view keyName(Key key);
// None for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

} // namespace vv
