#pragma once
// Whether a JPEG defines every table its scans use, before the decoder meets them. The decoder
// we link reads a Huffman or quantisation table that was never defined from uninitialised
// memory, and indexes its arrays with what it finds there: outside input must not reach it so.
// Walks the segments and the entropy-coded data between them; says nothing of the pixels.
#include <cstdint>
#include <span>

#include "platform/core/Result.h"

namespace vv::jpeg {

Result<void> checkTablesDefined(std::span<const std::uint8_t> bytes);

} // namespace vv::jpeg
