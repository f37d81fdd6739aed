#pragma once
// What secrets need: random bytes from the system's cryptographic generator (never the game's
// seeded Random; fails only when the generator cannot be read), SHA-256, hexadecimal, and a
// comparison that takes the same time wherever two texts differ.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace vv::secure {

Result<std::string> randomBytes(size_t count);
// SHA-256 of the bytes, as 32 raw bytes.
std::string sha256(std::string_view bytes);
// Lower-case hexadecimal of the bytes, two digits each.
std::string hex(std::string_view bytes);
// Whether two texts are equal, in a time that depends on their lengths only.
bool equalInConstantTime(std::string_view a, std::string_view b);

} // namespace vv::secure
