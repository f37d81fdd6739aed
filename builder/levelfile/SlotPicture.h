#pragma once
// A save slot's picture as the slot panel shows it: only a JPEG of at most kMaxSlotPictureSide
// pixels a side (its header is read before any pixel is decoded) in a regular file of at most
// kMaxSlotPictureBytes. Anything else is a reason naming the file; the panel then shows black.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/core/Result.h"

namespace vv {
class Texture2D;
}

namespace velvane::builder::levelfile {

inline constexpr int kMaxSlotPictureSide = 4096;
inline constexpr std::uintmax_t kMaxSlotPictureBytes = 8u << 20;

vv::Result<std::shared_ptr<vv::Texture2D>> decodeSlotPicture(std::span<const std::uint8_t> bytes);
vv::Result<std::shared_ptr<vv::Texture2D>> readSlotPicture(const std::filesystem::path& path);

} // namespace velvane::builder::levelfile
