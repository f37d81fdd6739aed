// The slot picture: any bytes give a texture or a reason; a texture is a JPEG's picture of at
// most 4096 pixels a side, and a header claiming more is refused before any pixel is decoded.
#include <cstddef>
#include <cstdint>
#include <span>

#include "builder/levelfile/SlotPicture.h"
#include "fuzz/Check.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace levelfile = velvane::builder::levelfile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto picture = levelfile::decodeSlotPicture(bytes);
    if (!picture) {
        FUZZ_CHECK(!picture.reason().empty());
        return 0;
    }
    const auto header = vv::ImageCodec::readHeader(bytes);
    FUZZ_CHECK(header && header->jpeg);
    FUZZ_CHECK(header->width <= levelfile::kMaxSlotPictureSide && header->height <= levelfile::kMaxSlotPictureSide);
    FUZZ_CHECK((*picture)->width() == header->width && (*picture)->height() == header->height);
    return 0;
}
