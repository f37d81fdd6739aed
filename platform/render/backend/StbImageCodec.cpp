#include "platform/render/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/jpeg/JpegTables.h"
#include "platform/render/Texture2D.h"

namespace vv {
namespace {

// stb may deliver one picture in several pieces, so this appends; context is the output vector the
// encoders pass along.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Rows from the top, as files keep them; channels 3 or 4.
std::vector<std::uint8_t> topDownRows(const Texture2D& texture, int channels) {
    const int w = texture.width(), h = texture.height();
    const auto& pixels = texture.getPixels32();
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h * channels);
    size_t o = 0;
    // Texture row 0 is the bottom one: with h = 2, row 1 is written first, then row 0.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = pixels[static_cast<size_t>(y) * w + x];
            rows[o++] = c.r;
            rows[o++] = c.g;
            rows[o++] = c.b;
            if (channels == 4) rows[o++] = c.a;
        }
    return rows;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

std::vector<std::uint8_t> ImageCodec::encodePng(const Texture2D& texture) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> rows = topDownRows(texture, 4);
    // The last argument is the row stride in bytes. On failure the partial output is dropped, so
    // callers can take empty to mean failed.
    if (!stbi_write_png_to_func(appendBytes, &out, texture.width(), texture.height(), 4, rows.data(),
                                texture.width() * 4))
        out.clear();
    return out;
}

// JPEG has no alpha, so three channels go out and transparency is lost. Quality is clamped: 0
// becomes 1 and 150 becomes 100.
std::vector<std::uint8_t> ImageCodec::encodeJpeg(const Texture2D& texture, int quality) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> rows = topDownRows(texture, 3);
    if (!stbi_write_jpg_to_func(appendBytes, &out, texture.width(), texture.height(), 3, rows.data(),
                                std::clamp(quality, 1, 100)))
        out.clear();
    return out;
}

Result<ImageHeader> ImageCodec::readHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return fail("no bytes");
    // stb takes the length as an int, which a larger size would not fit.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("too large");
    ImageHeader header;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &header.width, &header.height, &channels))
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    // The start marker FF D8 followed by the FF of the next marker; the size test comes first so
    // short input is not read past its end.
    header.jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    return header;
}

Result<void> ImageCodec::decodeInto(Texture2D& texture, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return fail("no bytes");
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("too large");
    // The table check has to come before stb sees the bytes. Input without the JPEG start marker
    // skips it.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        if (auto tables = jpeg::checkTablesDefined(bytes); !tables) return tables;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels gets the file's own
    // count, which is not needed here.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return fail(stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        // stb's buffer is ours to free, on this early return as well.
        stbi_image_free(data);
        return fail("unsupported size " + std::to_string(w) + "x" + std::to_string(h));
    }
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, texture row 0 comes from file row 2.
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    stbi_image_free(data);
    // Reached only after a full decode, so a failure above leaves the caller's texture as it was.
    // The new size is set before the pixels that must match it.
    texture.reinitialize(w, h);
    texture.setPixels32(std::move(pixels));
    texture.apply();
    return {};
}

Result<std::shared_ptr<Texture2D>> ImageCodec::decode(std::span<const std::uint8_t> bytes) {
    // The 1x1 size is a placeholder that decodeInto replaces.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (auto decoded = decodeInto(*texture, bytes); !decoded) return fail(decoded.reason());
    return texture;
}

std::shared_ptr<Texture2D> ImageCodec::loadTexture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log::error("texture file missing: " + path + " (a magenta stand-in is shown)");
        return Texture2D::missingStandIn();
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives no bytes, which decode refuses.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto decoded = decode(bytes);
    if (!decoded) {
        log::error("texture file unreadable: " + path + ": " + decoded.reason() + " (a magenta stand-in is shown)");
        return Texture2D::missingStandIn();
    }
    std::shared_ptr<Texture2D> texture = std::move(decoded).value();
    // The name is the file name without folder or last extension: "art/tree.png" gives "tree".
    texture->name = std::filesystem::path(path).stem().string();
    return texture;
}

Result<void> ImageCodec::saveTexture(const Texture2D& texture, const std::string& path) {
    const std::string ext = lowerExtension(path);
    // Anything but .jpg or .jpeg is written as PNG, a path with no extension included.
    const std::vector<std::uint8_t> bytes =
        ext == ".jpg" || ext == ".jpeg" ? encodeJpeg(texture) : encodePng(texture);
    std::string reason;
    if (bytes.empty()) {
        reason = "the picture could not be encoded";
    } else {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // The error code is not examined: if the folder could not be made, opening the file fails
        // below and gives the reason. A bare file name has no parent to create.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) reason = "the file could not be written";
    }
    if (reason.empty()) return {};
    log::error("picture not saved: " + path + ": " + reason);
    return fail(reason);
}

} // namespace vv
