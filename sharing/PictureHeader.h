#pragma once
// A level pool's preview picture, checked before a pixel is decoded: a JPEG whose segments
// run from SOI to EOI, with one 8-bit baseline, extended or progressive frame of 1 or 3
// components at most 8192 × 4096, before its first scan. Then the full decode, which must
// give the size the header states. Anything else is a reason. (The fuzz target
// picture_header drives checkPictureHeader.)
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Result.h"

namespace vv {
class Texture2D;
}

namespace velvane::sharing {

struct PictureSize {
    int width = 0, height = 0;
};

vv::Result<PictureSize> checkPictureHeader(std::span<const std::uint8_t> bytes);
vv::Result<std::shared_ptr<vv::Texture2D>> decodePoolPicture(std::span<const std::uint8_t> bytes);

} // namespace velvane::sharing
