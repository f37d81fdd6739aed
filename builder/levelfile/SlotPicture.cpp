/*
 * Reads a slot's picture file under a size cap and decodes it to a texture, checking the header's
 * format and dimensions before the full decode. Decoding reasons carry no path until
 * readSlotPicture adds it.
 */
#include "builder/levelfile/SlotPicture.h"

#include <string>

#include "platform/core/FileText.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace velvane::builder::levelfile {

vv::Result<std::shared_ptr<vv::Texture2D>> decodeSlotPicture(std::span<const std::uint8_t> bytes) {
    const auto header = vv::ImageCodec::readHeader(bytes);
    if (!header) return vv::fail("not a picture (" + header.reason() + ")");
    if (!header->jpeg) return vv::fail("not a JPEG");
    // A small file can declare huge dimensions, so the byte cap alone does not bound the decoded
    // size. 4096 x 4096 passes; 4097 x 10 is refused.
    if (header->width > kMaxSlotPictureSide || header->height > kMaxSlotPictureSide)
        return vv::fail("its header says " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                        ", more than " + std::to_string(kMaxSlotPictureSide) + " a side");
    auto texture = vv::ImageCodec::decode(bytes);
    if (!texture) return vv::fail("not a readable JPEG (" + texture.reason() + ")");
    return texture;
}

vv::Result<std::shared_ptr<vv::Texture2D>> readSlotPicture(const std::filesystem::path& path) {
    const auto text = vv::readFileText(path, kMaxSlotPictureBytes);
    if (!text) return vv::fail(text.reason());
    // The span only views text's bytes, so text must outlive the decode call.
    auto picture = decodeSlotPicture(
        std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    if (!picture) return vv::fail(path.string() + ": " + picture.reason());
    return picture;
}

} // namespace velvane::builder::levelfile
