// The JPEG table check: any bytes give success or a reason, and a JPEG it refuses never
// reaches the decoder through the codec.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/Check.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/render/jpeg/JpegTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto tables = vv::jpeg::checkTablesDefined(bytes);
    if (tables) return 0;
    FUZZ_CHECK(!tables.reason().empty());
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) FUZZ_CHECK(!vv::ImageCodec::decode(bytes));
    return 0;
}
