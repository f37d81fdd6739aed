// What the pool refuses before anything is stored: names, level texts, pictures and forms.
#include <gtest/gtest.h>

#include "server/levelpool/UploadCheck.h"
#include "server/levelpool/UploadForm.h"
#include "tests/server/levelpool/PoolSamples.h"

namespace velvane::levelpool::test {
namespace {

TEST(PoolNames, OnlyCustomLevelDigitsAndTheExtension) {
    // A match gives the number itself, so 0 is a valid answer; the result has to be tested for
    // presence and not for being non-zero.
    EXPECT_EQ(numberOfName("CustomLevel42.json", "json"), 42);
    EXPECT_EQ(numberOfName("CustomLevel0.jpg", "jpg"), 0);
    // Each entry must be refused whole, with nothing trimmed or skipped. The nineteen-digit number
    // is refused although it would fit a signed 64-bit integer. As a const char* the entry with \0
    // ends at that byte, so it arrives as plain "CustomLevel4".
    for (const char* bad : {"CustomLevel.json", "CustomLevel4.jpg", "customlevel4.json", "CustomLevel4.json\n",
                            "CustomLevel-4.json", "CustomLevel4 .json", "../CustomLevel4.json", "CustomLevel4.json/..",
                            "CustomLevel1234567890123456789.json", "CustomLevel4.jsonx", "CustomLevel4\0.json", ""})
        EXPECT_FALSE(numberOfName(bad, "json")) << bad;
    // The explicit length of 18 (12 + 1 + 5) carries the NUL and the extension behind it into the
    // string, which the list above cannot do.
    EXPECT_FALSE(numberOfName(std::string("CustomLevel4\0.json", 18), "json"));
}

TEST(PoolLevelCheck, RefusesWhatTheGameWouldNotRide) {
    EXPECT_TRUE(checkLevel(levelText("maker")));
    // An empty author passes, and so do exactly 64 bytes; 65 is the first length refused below.
    EXPECT_TRUE(checkLevel(levelText("")));
    EXPECT_TRUE(checkLevel(levelText(std::string(64, 'a'))));
    // The reason is matched as a fragment, so each text must fail on its own rule. The last one is
    // no level either, but at one byte over the limit it has to be refused for its size.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {levelText(std::string(65, 'a')), "longer than 64 bytes"},
        {levelText("tab\there"), "control character"},
        {levelText("del\x7f"), "control character"},
        {"<html>not a level</html>", "not a level"},
        {std::string(kMaxLevelBytes + 1, ' '), "larger than 256 KiB"},
    };
    for (const Case& c : cases) {
        const auto r = checkLevel(c.text);
        // ASSERT leaves the test on an accepted text, before a reason is asked of a result that
        // has none.
        ASSERT_FALSE(r) << c.reason;
        EXPECT_NE(r.reason().find(c.reason), std::string::npos) << r.reason();
    }
    std::string miscounted = levelText("maker");
    // Both strings are 17 characters, so only the digit changes: the text claims 4 modules and
    // still holds 3. If the writer spelled the field differently, find would return npos and
    // replace would throw, failing the test.
    miscounted.replace(miscounted.find("\"AmountModules\":3"), 17, "\"AmountModules\":4");
    ASSERT_FALSE(checkLevel(miscounted));
    EXPECT_NE(checkLevel(miscounted).reason().find("AmountModules"), std::string::npos) << checkLevel(miscounted).reason();
}

// Offsets into stb's JPEG: SOI, then APP0 (18 bytes) and two quantisation tables before SOF0.
size_t frameAt(const std::string& j) { return j.find("\xff\xc0"); }

TEST(PoolPictureCheck, TheHeaderWalkThenTheDecode) {
    const std::string good = jpeg(1280, 240);
    const auto size = checkPicture(good);
    ASSERT_TRUE(size) << size.reason();
    EXPECT_EQ(size->width, 1280);
    EXPECT_EQ(size->height, 240);
    // Exactly 8192 wide is still accepted; the patched width below is 8193.
    EXPECT_TRUE(checkPicture(jpeg(8192, 8)));

    // Counted from this marker, the precision is at +4, the height at +5, the width at +7 and the
    // component count at +9, sizes high byte first. The patches below rely on these offsets.
    const size_t sof = frameAt(good);
    ASSERT_NE(sof, std::string::npos);
    // Overwrites as many bytes as it is given, so the file keeps its length and later segments
    // stay in place. Callers pass an explicit length for pairs such as "\x00\x00", which would
    // otherwise be an empty string and patch nothing.
    auto patched = [&](size_t at, std::string bytes) {
        std::string j = good;
        j.replace(at, bytes.size(), bytes);
        return j;
    };
    // The heights and widths go one past the limit: 0x1001 is 4097 and 0x2001 is 8193. Cutting the
    // last two bytes removes the end marker, while trailing bytes leave it no longer last. Zeroing
    // the byte at the frame marker itself leaves no marker where the next segment should begin.
    struct Case {
        std::string bytes, reason;
    } cases[] = {
        {"", "no JPEG"},
        {"\x89PNG\r\n\x1a\n", "no JPEG"},
        {"<html><body>404</body></html>", "no JPEG"},
        {good.substr(0, sof + 5), "runs past its end"},
        {good.substr(0, good.size() - 2), "end marker"},
        {good + "trailing", "end marker"},
        {patched(sof + 4, std::string(1, '\x0c')), "not 8-bit"},
        {patched(sof + 1, std::string(1, '\xc3')), "baseline or progressive"},
        {patched(sof + 5, std::string("\x10\x01", 2)), "larger than 8192 x 4096"},
        {patched(sof + 7, std::string("\x20\x01", 2)), "larger than 8192 x 4096"},
        {patched(sof + 5, std::string("\x00\x00", 2)), "no size"},
        {patched(sof + 9, std::string(1, '\x04')), "components"},
        {patched(sof, std::string(1, '\x00')), "segments are broken"},
        {std::string(kMaxPictureBytes + 1, '\xff'), "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        const auto r = checkPicture(c.bytes);
        ASSERT_FALSE(r) << c.reason;
        EXPECT_NE(r.reason().find(c.reason), std::string::npos) << c.reason << ": " << r.reason();
    }
    // A header that holds but a scan without its Huffman tables does not decode.
    const std::string tableless = good.substr(0, good.find("\xff\xc4")) + good.substr(good.find("\xff\xda"));
    // Passing here shows that the refusal below comes from decoding and not from the header walk.
    EXPECT_TRUE(checkJpegHeader(tableless));
    const auto decoded = checkPicture(tableless);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.reason().find("does not decode"), std::string::npos) << decoded.reason();
}

TEST(PoolForms, TheLevelFormAndThePicturePart) {
    const std::string form = "name=CustomLevel42.json&Data=" + httpEncoded(levelText("maker"));
    const auto level = checkLevelForm("application/x-www-form-urlencoded", form);
    ASSERT_TRUE(level) << level.reason();
    EXPECT_EQ(level->claimed, 42);
    // The text comes back with its percent-encoding undone, byte for byte what was encoded.
    EXPECT_EQ(level->text, levelText("maker"));
    EXPECT_EQ(level->level.AuthorName, "maker");
    // In order: the wrong content type, no Data, a second name, a name that decodes to a path, and
    // Data that decodes to an empty object.
    for (const auto& [type, body] : std::vector<std::pair<std::string, std::string>>{
             {"text/plain", form},
             {"application/x-www-form-urlencoded", "name=CustomLevel1.json"},
             {"application/x-www-form-urlencoded", form + "&name=CustomLevel2.json"},
             {"application/x-www-form-urlencoded", "name=..%2Fpool.db&Data=" + httpEncoded(levelText("m"))},
             {"application/x-www-form-urlencoded", "name=CustomLevel1.json&Data=%7B%7D"}})
        EXPECT_FALSE(checkLevelForm(type, body)) << body.substr(0, 40);

    const std::string picture = jpeg(64, 16);
    // The claimed number comes from the part's file name; the refusals below each change one thing
    // about this accepted form.
    const auto ok = checkPictureForm({{"myimage", "CustomLevel42.jpg", "image/jpg", picture}});
    ASSERT_TRUE(ok) << ok.reason();
    EXPECT_EQ(ok->claimed, 42);
    EXPECT_FALSE(checkPictureForm({}));
    EXPECT_FALSE(checkPictureForm({{"image", "CustomLevel42.jpg", "image/jpg", picture}}));
    EXPECT_FALSE(checkPictureForm({{"myimage", "../CustomLevel42.jpg", "image/jpg", picture}}));
    EXPECT_FALSE(checkPictureForm({{"myimage", "CustomLevel42.jpg", "image/jpg", "<html>"}}));
    // Two parts are refused even though both are well formed, so one form never claims two
    // numbers.
    EXPECT_FALSE(checkPictureForm(
        {{"myimage", "CustomLevel42.jpg", "image/jpg", picture}, {"myimage", "CustomLevel43.jpg", "image/jpg", picture}}));
}

} // namespace
} // namespace velvane::levelpool::test
