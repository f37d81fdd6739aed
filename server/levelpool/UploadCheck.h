#pragma once
// What the pool takes from a sharer, checked before anything is stored; each failure is a
// one-line reason for a 4xx reply. Names are exactly "CustomLevel<digits>.json" / ".jpg" (1 to
// 18 digits); a level is a level file whose "AmountModules" equals its module entries, with an
// "AuthorName" of at most 64 bytes and no control characters; a picture is a baseline or
// progressive 8-bit JPEG of 1 or 3 components, at most 8192 wide and 4096 high, checked
// segment by segment up to its end marker and then decoded whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::levelpool {

inline constexpr std::size_t kMaxLevelBytes = 256u << 10;
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
inline constexpr std::size_t kMaxRequestBytes = 8u << 20;
inline constexpr std::size_t kMaxAuthorBytes = 64;
inline constexpr int kMaxPictureWidth = 8192, kMaxPictureHeight = 4096;

// The number in "CustomLevel<n>" + extension ("json" or "jpg"); nothing for any other text.
std::optional<long long> numberOfName(std::string_view name, std::string_view extension);
std::string levelName(long long number);
std::string pictureName(long long number);

vv::Result<common::CustomLevel> checkLevel(std::string_view text);

struct PictureSize {
    int width = 0, height = 0;
};
// The header walk alone, without decoding.
vv::Result<PictureSize> checkJpegHeader(std::string_view bytes);
// The header walk, then a full decode that must give the header's size.
vv::Result<PictureSize> checkPicture(std::string_view bytes);

} // namespace velvane::levelpool
