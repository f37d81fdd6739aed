#pragma once
// Standard Base64 (RFC 4648 alphabet) with "=" padding and no line breaks. Decoding accepts
// only that form: whole groups of four, padding only at the end, no other characters.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace vv::base64 {

std::string encode(std::string_view bytes);
Result<std::string> decode(std::string_view text);

} // namespace vv::base64
