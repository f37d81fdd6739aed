// A JPEG that uses a table it never defines is refused before the decoder, which would read
// that table from uninitialised memory.
#include "platform/render/jpeg/JpegTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes goodJpeg() {
    vv::Texture2D picture(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, vv::Color32{static_cast<uint8_t>(x * 16), 40, 200, 255});
    return vv::ImageCodec::encodeJpeg(picture, 80);
}

// Gives the offset of the 0xFF byte, or bytes.size() when the marker is absent. It matches the
// first such pair anywhere and does not walk the segments.
size_t find(const Bytes& bytes, std::uint8_t marker) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == marker) return i;
    return bytes.size();
}

// Every segment with this marker taken out.
Bytes without(Bytes bytes, std::uint8_t marker) {
    for (size_t at = find(bytes, marker); at < bytes.size(); at = find(bytes, marker)) {
        // The big-endian length counts its own two bytes but not the two of the marker. A stored
        // length of 31 therefore removes 33 bytes.
        const size_t length = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 2 + length));
    }
    return bytes;
}

TEST(JpegTables, APictureUsingAnUndefinedTableIsRefusedAndTheCodecNeverDecodesIt) {
    const Bytes good = goodJpeg();
    // The untouched picture has to pass first, so that each refusal below comes from the edit made
    // to it.
    ASSERT_TRUE(vv::jpeg::checkTablesDefined(good));
    ASSERT_TRUE(vv::ImageCodec::decode(good));

    // Counted from the scan marker: two marker bytes, two of length, one component count, then the
    // first component's id at 5 and its table choice at 6, with the DC table in the high four bits
    // and the AC table in the low four.
    Bytes otherAcTable = good;
    otherAcTable[find(good, 0xDA) + 6] = 0x03; // the first component reads AC table 3
    Bytes unknownComponent = good;
    unknownComponent[find(good, 0xDA) + 5] = 0x77;
    // Each reason is a fragment of the expected message. The cut-off picture ends ten bytes into
    // its first Huffman segment, before the length stated there is used up.
    const struct {
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {without(good, 0xC4), "Huffman table it never defines"},
        {without(good, 0xDB), "quantisation table it never defines"},
        {otherAcTable, "Huffman table it never defines"},
        {unknownComponent, "component its frame does not have"},
        {without(good, 0xC0), "scan before its frame header"},
        {Bytes(good.begin(), good.begin() + static_cast<long>(find(good, 0xC4) + 10)), "runs past its end"},
        {Bytes{0x89, 'P', 'N', 'G'}, "no JPEG"},
    };
    for (const auto& c : cases) {
        const auto checked = vv::jpeg::checkTablesDefined(c.bytes);
        ASSERT_FALSE(checked) << c.reason;
        EXPECT_NE(checked.reason().find(c.reason), std::string::npos) << checked.reason();
        EXPECT_FALSE(vv::ImageCodec::decode(c.bytes)) << c.reason;
    }
}

} // namespace
