// A level pool's picture: any bytes give a picture or a reason; an accepted header states at
// most 8192 × 4096, and a picture accepted whole decodes at the size its header states.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/Check.h"
#include "platform/render/Texture2D.h"
#include "sharing/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = velvane::sharing::checkPictureHeader(bytes);
    const auto picture = velvane::sharing::decodePoolPicture(bytes);
    if (!header) {
        FUZZ_CHECK(!header.reason().empty() && !picture);
        return 0;
    }
    FUZZ_CHECK(header->width >= 1 && header->width <= 8192 && header->height >= 1 && header->height <= 4096);
    if (picture) FUZZ_CHECK((*picture)->width() == header->width && (*picture)->height() == header->height);
    return 0;
}
