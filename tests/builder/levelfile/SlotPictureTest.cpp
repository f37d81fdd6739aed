/*
 * Checks readSlotPicture against real files in a temporary folder. A JPEG of the size the builder
 * saves must come back with its dimensions, and anything else must come back as a failure whose
 * reason opens with the path. The good input comes from the engine's own encoder, and the
 * oversized cases are that same output with its header patched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "builder/levelfile/SlotPicture.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/BadFiles.h"

namespace velvane::builder::levelfile {
namespace {

std::string jpegOf(int width, int height) {
    auto texture = vv::Texture2D::create(width, height, vv::Color(0.2f, 0.5f, 0.8f, 1));
    const std::vector<std::uint8_t> bytes = vv::ImageCodec::encodeJpeg(*texture);
    return {bytes.begin(), bytes.end()};
}

// The same JPEG with its frame header claiming another size: the pixels no longer match it.
std::string claimingSize(std::string jpeg, int width, int height) {
    // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow the
    // marker, so the height sits at offsets 5 and 6 and the width at 7 and 8, high byte first:
    // 4097 becomes 0x10 0x01.
    const size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xff);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xff);
    return jpeg;
}

TEST(SlotPicture, ReadsTheJpegTheBuilderSaves) {
    vv::test::TestFolder folder;
    vv::test::writeText(folder / "MyLevel_2.jpg", jpegOf(1280, 240));
    const auto picture = readSlotPicture(folder / "MyLevel_2.jpg");
    ASSERT_TRUE(picture) << picture.reason();
    EXPECT_EQ((*picture)->width(), 1280);
    EXPECT_EQ((*picture)->height(), 240);
}

TEST(SlotPicture, RefusesWhatIsNoSmallJpegNamingTheFile) {
    struct Case {
        std::string name;
        std::string bytes;
        const char* reason;
    };
    auto png = vv::ImageCodec::encodePng(*vv::Texture2D::create(4, 4));
    const std::string jpeg = jpegOf(64, 16);
    const Case cases[] = {
        {"png", std::string(png.begin(), png.end()), "not a JPEG"},
        {"text", "not a picture at all", "not a picture"},
        {"truncated", jpeg.substr(0, jpeg.size() / 2), "not a readable JPEG"},
        {"header too wide", claimingSize(jpeg, 4097, 16), "4097 x 16, more than 4096"},
        {"header too large", claimingSize(jpeg, 65000, 65000), "65000 x 65000"},
        {"empty", "", "not a picture"},
    };
    for (const Case& c : cases) {
        vv::test::TestFolder folder;
        // The name ends in .jpg in each case, so the refusal has to come from the bytes.
        const auto path = folder / "MyLevel_1.jpg";
        vv::test::writeText(path, c.bytes);
        const auto picture = readSlotPicture(path);
        ASSERT_FALSE(picture) << c.name;
        // A search that starts at 0 and goes backwards can match only at the very beginning.
        EXPECT_EQ(picture.reason().rfind(path.string() + ": ", 0), 0u) << c.name << ": " << picture.reason();
        EXPECT_NE(picture.reason().find(c.reason), std::string::npos) << c.name << ": " << picture.reason();
    }
    vv::test::TestFolder folder;
    std::filesystem::create_directories(folder / "MyLevel_3.jpg");
    EXPECT_NE(readSlotPicture(folder / "MyLevel_3.jpg").reason().find("folder"), std::string::npos);
}

} // namespace
} // namespace velvane::builder::levelfile
