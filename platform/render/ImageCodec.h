#pragma once
// Pictures to and from bytes and files: PNG (lossless, with alpha) and JPEG (quality 1..100,
// 75 by default, no alpha) out; PNG, JPEG, BMP, TGA and GIF in. Textures keep rows from the
// bottom; files keep them from the top, and the codec turns them around both ways.
// A picture that cannot be read never stops the game: loadTexture logs a line naming the file
// and returns the magenta stand-in.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace vv {

class Texture2D;

struct ImageHeader {
    int width = 0;
    int height = 0;
    bool jpeg = false;
};

struct ImageCodec {
    // The size and kind a picture's header states, read without decoding its pixels.
    static Result<ImageHeader> readHeader(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> encodePng(const Texture2D& texture);
    static std::vector<std::uint8_t> encodeJpeg(const Texture2D& texture, int quality = 75);

    // Fails with the reason when the bytes are not a picture; the texture is never null.
    static Result<std::shared_ptr<Texture2D>> decode(std::span<const std::uint8_t> bytes);
    // Gives texture the picture's size and pixels and applies them; a failure leaves it unchanged.
    static Result<void> decodeInto(Texture2D& texture, std::span<const std::uint8_t> bytes);

    // The picture in a file, named after the file; the magenta stand-in (and a log line naming
    // the file) when it is missing or cannot be read.
    static std::shared_ptr<Texture2D> loadTexture(const std::string& path);
    // JPEG for .jpg and .jpeg, PNG otherwise; makes missing folders. Fails, with a log line
    // naming the file, when it cannot be written.
    static Result<void> saveTexture(const Texture2D& texture, const std::string& path);
};

} // namespace vv
