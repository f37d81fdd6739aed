/*
 * Converts between keys and their names through one table; the search is an exact match, so
 * "Space" is not found.
 */
#include "platform/input/Key.h"

#include <array>

namespace vv {

namespace {
// In the order of Key, because the enum value is the index.
constexpr std::array<std::string_view, kKeyCount> kNames = {"space", "right", "left",      "up",    "down",
                                                           "escape", "return", "backspace", "delete"};
} // namespace

std::string_view keyName(Key key) { return kNames[static_cast<size_t>(key)]; }

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace vv
