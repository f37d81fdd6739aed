/*
 * Formats floats and flags for log lines.
 */
#include "snapping/SnapText.h"

#include <charconv>

namespace velvane::snapping {

std::string floatText(float value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(text, end.ptr);
}

std::string boolText(bool value) { return value ? "True" : "False"; }

} // namespace velvane::snapping
