/*
 * These tests encode small generated textures, decode the bytes again and compare sizes and
 * pixels, first in memory and then through files in a temporary folder. Codec calls that can fail
 * return a result that tests false and carries a reason, while loading a texture from a path hands
 * back a picture even on failure. So the file tests look for a plain magenta picture and a log
 * line instead of an error. The texture helpers at the top are shared by both groups.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

using namespace vv;

namespace {

// A picture that tells its rows and columns apart: a gradient with a marked corner.
std::shared_ptr<Texture2D> pattern(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    // Red runs from 0 to 255 across the columns and green from 0 to 255 up the rows, so a flipped
    // or shifted picture differs. Both w and h must be at least 2, or the division is by zero.
    // Alpha drops by 1 per column: at width 37 it goes from 255 to 219, which shows whether a
    // codec keeps it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixel(x, y, Color32{static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                                      120, static_cast<uint8_t>(255 - x)});
    // The gradient alone would give {0, 0, 120, 255} here.
    t->setPixel(0, 0, Color32{255, 255, 255, 255});
    return t;
}

// Each test gets a folder of its own and loses it afterwards, with everything saved below it.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vv_render_images_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Decodes what an encoder made of original into back: a picture of the original's size.
void decodeBack(const std::vector<std::uint8_t>& bytes, const Texture2D& original, std::shared_ptr<Texture2D>& back) {
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; without that they would go on to dereference a null back.
    ASSERT_FALSE(bytes.empty());
    auto decoded = ImageCodec::decode(bytes);
    ASSERT_TRUE(decoded) << decoded.reason();
    back = *decoded;
    EXPECT_EQ(back->width(), original.width());
    EXPECT_EQ(back->height(), original.height());
}

bool isMagenta(const Texture2D& t) {
    // One pixel of another colour is enough to say no; a texture without pixels would count as
    // magenta.
    for (Color32 c : t.getPixels32())
        if (c != Color32{255, 0, 255, 255}) return false;
    return true;
}

} // namespace

TEST(ImageCodec, PngRoundTripsToTheSamePixels) {
    auto original = pattern(37, 21);
    std::shared_ptr<Texture2D> back;
    ASSERT_NO_FATAL_FAILURE(decodeBack(ImageCodec::encodePng(*original), *original, back));
    EXPECT_EQ(back->getPixels32(), original->getPixels32());
}

TEST(ImageCodec, JpegRoundTripsToTheSameSizeAndCloseColours) {
    auto original = pattern(64, 48);
    std::shared_ptr<Texture2D> back;
    ASSERT_NO_FATAL_FAILURE(decodeBack(ImageCodec::encodeJpeg(*original), *original, back));
    // Rows stay the right way up: the bottom right is red, the top left green.
    const Color32 bottomRight = back->getPixel(63, 0), topLeft = back->getPixel(1, 47);
    // In the original this pixel is {255, 0, 120} and the top left one {4, 255, 120}; the wide
    // limits leave room for JPEG's losses.
    EXPECT_GT(bottomRight.r, 200);
    EXPECT_LT(bottomRight.g, 60);
    EXPECT_LT(topLeft.r, 60);
    EXPECT_GT(topLeft.g, 200);
    EXPECT_EQ(back->getPixel(10, 10).a, 255); // JPEG keeps no alpha
}

TEST(ImageCodec, FilesKeepTheTopRowFirst) {
    // Row 0 of a texture is the bottom; in a file it is the last row.
    Texture2D t(2, 2);
    t.setPixel(0, 0, {10, 0, 0, 255});
    t.setPixel(0, 1, {20, 0, 0, 255});
    const auto bytes = ImageCodec::encodePng(t);
    const auto back = ImageCodec::decode(bytes);
    ASSERT_TRUE(back) << back.reason();
    EXPECT_EQ(back.value()->getPixel(0, 0).r, 10);
    EXPECT_EQ(back.value()->getPixel(0, 1).r, 20);
}

TEST_F(ImageFiles, CorruptOrMissingFilesGiveTheMagentaStandInAndALogLine) {
    const std::filesystem::path corrupt = dir / "broken.png";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Extension and signature both say PNG; only the rest is wrong.
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\n this is not the rest of a picture";
    const std::filesystem::path missing = dir / "nowhere.png";
    for (const auto& path : {corrupt, missing}) {
        // A new capture per file, so the line found below was logged by this very load.
        LogCapture log;
        auto t = ImageCodec::loadTexture(path.string());
        ASSERT_TRUE(t);
        EXPECT_TRUE(isMagenta(*t)) << path;
        EXPECT_TRUE(log.contains(path.string())) << "the log line names the file";
    }
}

TEST_F(ImageFiles, SavedPicturesLoadBackByTheirExtension) {
    auto original = pattern(16, 8);
    for (const char* name : {"a.png", "b.jpg", "sub/dir/c.jpeg"}) {
        const std::string path = (dir / name).string();
        // SetUp makes only the top folder, so for "sub/dir/c.jpeg" the save itself has to create
        // the folders in between.
        const auto saved = ImageCodec::saveTexture(*original, path);
        ASSERT_TRUE(saved) << name << ": " << saved.reason();
        auto back = ImageCodec::loadTexture(path);
        EXPECT_EQ(back->width(), 16);
        EXPECT_EQ(back->height(), 8);
        // A failed load would also return a texture, so the size checks alone do not prove that
        // the saved picture came back.
        EXPECT_FALSE(isMagenta(*back));
    }
    // A PNG would start with 0x89, so this byte shows that the extension chose the format.
    std::ifstream jpg(dir / "b.jpg", std::ios::binary);
    EXPECT_EQ(jpg.get(), 0xFF); // the JPEG start marker
}

TEST(ImageCodec, BytesThatAreNoPictureFailWithTheReasonAndLeaveTheTextureAlone) {
    const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
    struct Case {
        std::span<const std::uint8_t> bytes;
        const char* reason; // nullptr: whatever the decoder says, as long as it says something
    } cases[] = {{{}, "no bytes"}, {garbage, nullptr}};
    for (const Case& c : cases) {
        EXPECT_FALSE(ImageCodec::decode(c.bytes)) << c.bytes.size();
        // The marked pixel and the odd size reveal a decoder that resizes or clears its target
        // before it knows that the bytes are good.
        Texture2D kept(3, 2);
        kept.setPixel(1, 1, {1, 2, 3, 4});
        const auto decoded = ImageCodec::decodeInto(kept, c.bytes);
        ASSERT_FALSE(decoded);
        if (c.reason) {
            EXPECT_EQ(decoded.reason(), c.reason);
        }
        EXPECT_FALSE(decoded.reason().empty());
        EXPECT_EQ(kept.width(), 3);
        EXPECT_EQ(kept.getPixel(1, 1), (Color32{1, 2, 3, 4}));
    }
}

TEST_F(ImageFiles, APictureThatCannotBeWrittenFailsWithALogLineNamingTheFile) {
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // test runs with.
    std::ofstream(dir / "plain") << "a file, not a folder";
    const std::string path = (dir / "plain" / "shot.png").string();
    LogCapture log;
    const auto saved = ImageCodec::saveTexture(*pattern(4, 4), path);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.reason(), "the file could not be written");
    EXPECT_TRUE(log.contains(path));
}
