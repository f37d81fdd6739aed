#pragma once
// Log helpers for game code. A line the game logs is part of its behaviour, so it is written
// verbatim. concat() builds a line from text and numbers:
//   gameLog(concat("Level[", i, "] : coins - ", coins));
// Integers print in decimal, floats in their shortest form that reads back the same ("0.5",
// "3"), chars as themselves. Booleans are refused: say in words what they mean.
#include "platform/core/Log.h"

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace velvane::common {

inline void gameLog(std::string_view text) { vv::log::info(text); }
inline void gameWarning(std::string_view text) { vv::log::warning(text); }
inline void gameError(std::string_view text) { vv::log::error(text); }

namespace detail {

inline void appendPart(std::string& out, std::string_view text) { out += text; }
// Without it a literal would take the pointer-to-bool path.
inline void appendPart(std::string& out, const char* text) { out += text; }
inline void appendPart(std::string& out, char c) { out += c; }
void appendPart(std::string& out, bool) = delete;

template <typename T>
    requires(std::integral<T> || std::floating_point<T>)
void appendPart(std::string& out, T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

} // namespace detail

template <typename... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    (detail::appendPart(out, parts), ...);
    return out;
}

} // namespace velvane::common
