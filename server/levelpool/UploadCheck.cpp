/*
 * Decides whether an uploaded name, level text or picture may be taken, and gives the first broken
 * rule as the reason. It also turns names into numbers and back. checkPicture goes from cheap to
 * costly: the byte size, the header walk of checkJpegHeader, the tables, then a full decode whose
 * size must match the header's. No state is kept between calls.
 */
#include "server/levelpool/UploadCheck.h"

#include <stb_image.h>

#include "builder/levelfile/LevelFile.h"
#include "platform/render/jpeg/JpegTables.h"

namespace velvane::levelpool {

// For "CustomLevel42.json" the size is 18, so the digits start at 11 and are 18 - 11 - 4 - 1 = 2
// long. Leading zeros are accepted: "CustomLevel007.json" gives 7, which levelName writes without
// them.
std::optional<long long> numberOfName(std::string_view name, std::string_view extension) {
    constexpr std::string_view prefix = "CustomLevel";
    // The 2 stands for the dot and at least one digit; this check keeps the subtraction below from
    // wrapping.
    if (!name.starts_with(prefix) || name.size() < prefix.size() + extension.size() + 2) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size() - 1);
    if (name.substr(name.size() - extension.size() - 1) != "." + std::string(extension)) return std::nullopt;
    // Eighteen nines still fit a long long, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    long long n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string levelName(long long number) { return "CustomLevel" + std::to_string(number) + ".json"; }
std::string pictureName(long long number) { return "CustomLevel" + std::to_string(number) + ".jpg"; }

vv::Result<common::CustomLevel> checkLevel(std::string_view text) {
    if (text.size() > kMaxLevelBytes) return vv::fail("the level is larger than 256 KiB");
    auto level = builder::levelfile::fromJson(text);
    if (!level) return vv::fail("not a level: " + level.reason());
    if (level->AmountModules < 0 || static_cast<size_t>(level->AmountModules) != level->modules.size())
        return vv::fail("AmountModules is " + std::to_string(level->AmountModules) + " but there are " +
                        std::to_string(level->modules.size()) + " modules");
    if (level->AuthorName.size() > kMaxAuthorBytes) return vv::fail("AuthorName is longer than 64 bytes");
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would be refused.
    for (const char c : level->AuthorName)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return vv::fail("AuthorName holds a control character");
    return level;
}

vv::Result<PictureSize> checkJpegHeader(std::string_view bytes) {
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return vv::fail("the picture is no JPEG (no start marker)");
    std::optional<PictureSize> size;
    size_t i = 2;
    while (true) {
        if (i + 4 > bytes.size()) return vv::fail("the picture ends inside its header");
        if (at(i) != 0xFF) return vv::fail("the picture's segments are broken");
        const unsigned marker = at(i + 1);
        // Extra 0xFF bytes may pad a marker; stepping one byte reads the pair anew.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers carry no length, so the two bytes after them could not be read as one.
        if (marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            return vv::fail("the picture has a marker out of place in its header");
        // The length is big-endian and counts its own two bytes but not the marker.
        const size_t length = (at(i + 2) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size()) return vv::fail("a segment of the picture runs past its end");
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) return vv::fail("the picture is no baseline or progressive JPEG");
            if (size) return vv::fail("the picture has two frames");
            // A length of 8 covers offsets i + 2 to i + 9, the last one read below.
            if (length < 8) return vv::fail("the picture's frame header is short");
            if (at(i + 4) != 8) return vv::fail("the picture is not 8-bit");
            const int height = (at(i + 5) << 8) | at(i + 6), width = (at(i + 7) << 8) | at(i + 8);
            const int components = at(i + 9);
            if (components != 1 && components != 3) return vv::fail("the picture has neither 1 nor 3 components");
            // Three bytes per component: 11 in all for one, 17 for three.
            if (length != 8 + 3u * components) return vv::fail("the picture's frame header has the wrong length");
            if (width == 0 || height == 0) return vv::fail("the picture has no size");
            if (width > kMaxPictureWidth || height > kMaxPictureHeight) return vv::fail("the picture is larger than 8192 x 4096");
            size = PictureSize{width, height};
        }
        // After the scan header, i stands at the scan's data, which this walk does not read.
        i += 2 + length;
        if (marker == 0xDA) break;
    }
    if (!size) return vv::fail("the picture has no frame header before its scan");
    // The end marker must be the last two bytes and lie after the scan header.
    if (bytes.size() < i + 2 || at(bytes.size() - 2) != 0xFF || at(bytes.size() - 1) != 0xD9)
        return vv::fail("the picture does not end with its end marker");
    return *size;
}

vv::Result<PictureSize> checkPicture(std::string_view bytes) {
    if (bytes.size() > kMaxPictureBytes) return vv::fail("the picture is larger than 4 MiB");
    auto header = checkJpegHeader(bytes);
    if (!header) return header;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (auto tables = vv::jpeg::checkTablesDefined({data, bytes.size()}); !tables)
        return vv::fail("the picture does not decode: " + tables.reason());
    int width = 0, height = 0, channels = 0;
    // The 0 keeps the picture's own channel count; the pixels serve only to show that it decodes.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &width, &height, &channels, 0);
    if (!pixels) return vv::fail(std::string("the picture does not decode: ") + stbi_failure_reason());
    stbi_image_free(pixels);
    if (width != header->width || height != header->height) return vv::fail("the picture decodes to another size");
    return header;
}

} // namespace velvane::levelpool
