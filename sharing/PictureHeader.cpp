/*
 * Walks a JPEG from segment to segment by the lengths it states, without decoding, to find its
 * single frame's size and refuse a broken or oversized picture. decodePoolPicture runs this pass
 * first and calls the decoder only when it succeeds, then holds the decoded texture to the size
 * found. Each read is preceded by a check that its bytes lie inside the span.
 */
#include "sharing/PictureHeader.h"

#include <optional>
#include <string>

#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace velvane::sharing {
namespace {

constexpr int kMaxWidth = 8192, kMaxHeight = 4096;

// High byte first, as JPEG stores its numbers: 0x04 0x38 gives 1080. The caller must already know
// that at + 1 is inside the span.
int be16(std::span<const std::uint8_t> b, size_t at) { return (b[at] << 8) | b[at + 1]; }

} // namespace

vv::Result<PictureSize> checkPictureHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return vv::fail("not a JPEG: no start of image");
    std::optional<PictureSize> size;
    // Just past the start marker. At the top of each turn this position must hold the 0xFF that
    // opens the next marker.
    size_t at = 2;
    while (true) {
        if (at >= b.size() || b[at] != 0xFF) return vv::fail("broken JPEG: a segment does not start with a marker");
        while (at < b.size() && b[at] == 0xFF) ++at; // fill bytes
        if (at >= b.size()) return vv::fail("broken JPEG: it ends inside a marker");
        const std::uint8_t marker = b[at++];
        if (marker == 0xD9) {
            if (!size) return vv::fail("broken JPEG: no frame before its end");
            return *size;
        }
        // These markers stand alone; reading a length here would take the following marker's bytes
        // for one.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD8 || marker == 0x00) return vv::fail("broken JPEG: a misplaced marker");
        if (at + 2 > b.size()) return vv::fail("broken JPEG: a segment length is cut off");
        // The length counts its own two bytes but not the marker, so 2 is the least it can be and
        // at + length is where the next marker belongs.
        const size_t length = static_cast<size_t>(be16(b, at));
        if (length < 2 || at + length > b.size()) return vv::fail("broken JPEG: a segment runs past the end");
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (size) return vv::fail("JPEG with more than one frame");
            // Eight bytes cover the length, precision, height, width and component count, so the
            // reads below stay inside the segment.
            if (length < 8) return vv::fail("broken JPEG: a short frame header");
            const int precision = b[at + 2], height = be16(b, at + 3), width = be16(b, at + 5), components = b[at + 7];
            if (precision != 8) return vv::fail("JPEG of " + std::to_string(precision) + "-bit samples");
            if (components != 1 && components != 3)
                return vv::fail("JPEG of " + std::to_string(components) + " components");
            // Three bytes describe each component: 11 in all for one, 17 for three.
            if (length != 8u + 3u * static_cast<size_t>(components)) return vv::fail("broken JPEG: a frame header of the wrong length");
            if (width < 1 || height < 1 || width > kMaxWidth || height > kMaxHeight)
                return vv::fail("JPEG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
            size = PictureSize{width, height};
        } else if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return vv::fail("JPEG of a kind the game does not read");
        }
        at += length;
        if (marker == 0xDA) {
            if (!size) return vv::fail("broken JPEG: a scan before its frame");
            // The entropy-coded data runs to the next marker that is neither a stuffed 0 nor a restart.
            while (at + 1 < b.size() && !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
                ++at;
            // Otherwise the position is on a real marker and the outer loop goes on, which lets a
            // progressive picture hold several scans.
            if (at + 1 >= b.size()) return vv::fail("broken JPEG: a scan runs past the end");
        }
    }
}

vv::Result<std::shared_ptr<vv::Texture2D>> decodePoolPicture(std::span<const std::uint8_t> bytes) {
    const auto header = checkPictureHeader(bytes);
    if (!header) return vv::fail(header.reason());
    auto decoded = vv::ImageCodec::decode(bytes);
    if (!decoded) return vv::fail("the picture does not decode: " + decoded.reason());
    std::shared_ptr<vv::Texture2D> texture = std::move(decoded).value();
    if (texture->width() != header->width || texture->height() != header->height)
        return vv::fail("the picture decodes to another size than its header states");
    return texture;
}

} // namespace velvane::sharing
