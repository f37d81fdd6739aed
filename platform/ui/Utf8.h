#pragma once
// Small UTF-8 helpers for text fields: counting and cutting by code points, never inside one.
#include <cstddef>
#include <string>
#include <string_view>

namespace vv::utf8 {

size_t length(std::string_view text);
// The first maxCodePoints code points.
std::string_view prefix(std::string_view text, size_t maxCodePoints);
// text without its last code point.
void popBack(std::string& text);
// Drops control characters (below U+0020, and DEL).
std::string printable(std::string_view text);

} // namespace vv::utf8
