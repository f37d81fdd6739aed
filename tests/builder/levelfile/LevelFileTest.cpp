/*
 * Checks how a level is turned into JSON text and back, and how that text is kept on disk.
 * sample() supplies the level that most file tests save, and libraryDump() gives an independent
 * rendering to hold the writer against. The reading tests cover texts, damaged files and the
 * reasons given for them, while the writing tests cover blocked folders and injected disk faults.
 * Throughout, a failure is expected to name the file where there is one, and a failed save must
 * leave the earlier level readable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#include <fstream>

#include <nlohmann/json.hpp>

#include "builder/levelfile/LevelFile.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/AtomicFaultCases.h"
#include "tests/support/BadFiles.h"

namespace velvane::builder::levelfile {

using common::CustomLevel;
namespace {

// The expected texts and reads below repeat these values, so a change here must be carried over to
// them. Fractions such as 42.5, 1.5 and 359.5 are exact in binary and print without a tail of
// digits.
CustomLevel sample() {
    return CustomLevel("", "levelName", "03/07/2026", 42.5f, 1, 2,
                       {CustomLevel::Module("straight", {-10, 0, 0}, {0, 270, 0}, {1, 1, 1}),
                        CustomLevel::Module("Coin", {-20, 1.5f, 0}, {0, 0, 359.5f}, {1, 1, 1})});
}

TEST(LevelFile, WritesMembersInTheFixedOrderOnOneLine) {
    const std::string text = levelfile::toJson(sample());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The comparison covers only the beginning of the text and stops at the first module's scale.
    // It also fixes the number style: floats keep a ".0" while the counts are written without one.
    EXPECT_EQ(text.rfind("{\"AuthorName\":\"\",\"LevelName\":\"levelName\",\"AmountModules\":2,\"Date\":\"03/07/2026\","
                         "\"Length\":42.5,\"Coins\":1,\"modules\":[{\"name\":\"straight\",\"pos\":{\"x\":-10.0,\"y\":0.0,"
                         "\"z\":0.0},\"rot\":{\"x\":0.0,\"y\":270.0,\"z\":0.0},\"scale\":",
                         0),
              0u)
        << text;
}

// The writer prints the text itself; the library's dump of the same members is what every
// level file on disk was written with, so both must agree byte for byte.
std::string libraryDump(const CustomLevel& level) {
    using ordered = nlohmann::ordered_json;
    // The ordered JSON type keeps keys as they are inserted; the library's default type would sort
    // them by name, and the root's members would come out in another order.
    const auto vector = [](vv::Vector3 v) {
        ordered o;
        o["x"] = v.x;
        o["y"] = v.y;
        o["z"] = v.z;
        return o;
    };
    ordered root;
    root["AuthorName"] = level.AuthorName;
    root["LevelName"] = level.LevelName;
    root["AmountModules"] = level.AmountModules;
    root["Date"] = level.Date;
    root["Length"] = level.Length;
    root["Coins"] = level.Coins;
    // Setting the array first makes a level without modules dump as an empty list; otherwise the
    // key would be absent, as the loop would never create it.
    root["modules"] = ordered::array();
    for (const CustomLevel::Module& m : level.modules)
        root["modules"].push_back({{"name", m.name}, {"pos", vector(m.pos)}, {"rot", vector(m.rot)}, {"scale", vector(m.scale)}});
    // The -1 keeps the dump on one line, false leaves non-ASCII characters unescaped, and the
    // replace handler turns invalid UTF-8 into U+FFFD where the default handler would throw.
    return root.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

TEST(LevelFile, WritesTheTextTheJsonLibraryWouldForAnyValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // These values sit where printers tend to differ: negative zero, the smallest denormal,
    // control characters, a cut UTF-8 sequence, and infinities and NaN, which the library writes
    // as null. 1e15f and 1e16f fall on either side of the point where the library changes to
    // exponent form.
    const std::pair<std::string, vv::Vector3> cases[] = {
        {"straight", {-10, 0, 0}},
        {"", {-0.0f, 1e-7f, 3.4e38f}},
        {"a \"quoted\" \\ name", {0.1f, -123.456f, 1e20f}},
        {"tab\tnew\nline\x01\x1f\x7f", {std::numeric_limits<float>::denorm_min(), 1e15f, 1e16f}},
        {"caf\xc3\xa9 \xe2\x82\xac", {inf, -inf, nan}},
        {"cut \xc3", {359.99997f, 270, 1.0f / 3}},
    };
    CustomLevel level = sample();
    level.modules.clear();
    // The rotation gets the same three numbers in another order, so each is printed under two
    // different keys and a mixed-up vector member would show.
    for (const auto& [name, v] : cases) level.modules.emplace_back(name, v, vv::Vector3(v.z, v.x, v.y), v);
    level.AuthorName = "\xff\xfe";
    level.Date = "12/25/2026";
    // The count deliberately disagrees with the six modules: the writer prints the member as it
    // stands, and refusing a wrong count is left to the reader.
    level.AmountModules = -7;
    level.Coins = std::numeric_limits<int>::min();
    for (const float length : {0.0f, -122.5f, inf, 1e-30f}) {
        level.Length = length;
        EXPECT_EQ(toJson(level), libraryDump(level)) << "Length " << length;
    }
    EXPECT_EQ(toJson(CustomLevel()), libraryDump(CustomLevel()));
}

TEST(LevelFile, RoundTripsThroughAFile) {
    const auto path = std::filesystem::temp_directory_path() / "velvane-levelfile" / "QuickSave" / "MyLevel_3.json";
    // Nothing here creates the two folders above the file, so the save has to do that itself.
    const auto written = levelfile::writeFile(path, sample());
    ASSERT_TRUE(written) << written.reason();
    const auto read = levelfile::readFile(path);
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->AmountModules, 2);
    ASSERT_EQ(read->modules.size(), 2u);
    EXPECT_EQ(read->modules[1].name, "Coin");
    EXPECT_FLOAT_EQ(read->modules[1].rot.z, 359.5f);
    EXPECT_FLOAT_EQ(read->Length, 42.5f);
    // Two steps up from QuickSave's file is the test's own folder, which goes as a whole.
    std::filesystem::remove_all(path.parent_path().parent_path());
    EXPECT_EQ(levelfile::slotFile("/p", 3), std::filesystem::path("/p/QuickSave/MyLevel_3.json"));
    EXPECT_EQ(levelfile::slotPreview("/p", 0), std::filesystem::path("/p/previews/MyLevel_0.jpg"));
}

TEST(LevelFile, AFileThatCannotBeWrittenOrReadFailsNamingIt) {
    vv::test::TestFolder folder;
    // The temporary stream is closed at the end of this statement, so a regular file named
    // QuickSave is on disk before the save tries to use that name as a folder.
    std::ofstream(folder / "QuickSave") << "a file where the folder should be";
    const auto path = folder / "QuickSave" / "MyLevel_0.json";
    const auto written = levelfile::writeFile(path, sample());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.reason().rfind(path.string() + ": cannot ", 0), 0u) << written.reason();
    const auto read = levelfile::readFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.reason(), path.string() + ": cannot be read");
}

TEST(LevelFile, RefusesTextsThatAreNotLevelsWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The counts are chosen for what a cut to 32 bits would give: 4294967297 is 2^32 + 1 and
    // -4294967295 is 1 - 2^32, so both would turn into 1. The first would then match its single
    // module and pass unnoticed, and the second would lose its sign, so the range has to be
    // checked on the full number.
    for (const Case c : {Case{"", "not valid JSON"}, Case{"[1,2]", "not a JSON object"},
                         Case{R"({"AmountModules":"2","modules":[]})", "AmountModules"},
                         Case{R"({"AmountModules":3,"modules":[]})", "holds 0"},
                         Case{R"({"AmountModules":-1,"modules":[]})", "negative"},
                         Case{R"({"AmountModules":1,"modules":[{"name":"x","pos":{"x":1,"y":2},"rot":{"x":0,"y":0,"z":0}}]})",
                              "pos.z"},
                         Case{R"({"AmountModules":1,"modules":[{"name":7}]})", "name"},
                         Case{R"({"AmountModules":0,"modules":[],"AuthorName":{"evil":1}})", "AuthorName"},
                         // These failed the fuzz target's round trip: past float's range a number is written back as null,
                         // and a count past int's range was cut to a small one.
                         Case{R"({"AmountModules":0,"modules":[],"Length":1e39})", "Length"},
                         Case{R"({"AmountModules":1,"modules":[{"name":"a","pos":{"x":1e39,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}}]})",
                              "pos.x"},
                         Case{R"({"AmountModules":4294967297,"modules":[{"name":"a","pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}}]})",
                              "too large"},
                         Case{R"({"AmountModules":-4294967295,"modules":[]})", "negative"}}) {
        const auto read = levelfile::fromJson(c.text);
        EXPECT_FALSE(read) << c.text;
        EXPECT_NE(read.reason().find(c.reason), std::string::npos) << c.text << " -> " << read.reason();
    }
}

TEST(LevelFile, ReadersTakeMembersByNameInAnyOrder) {
    // Members come in reverse here, inside the vectors too, and several are left out, so a reader
    // relying on the writer's order would fail.
    const auto read = levelfile::fromJson(
        R"({"modules":[{"rot":{"z":0,"y":0,"x":0},"pos":{"z":0,"y":1,"x":2},"name":"finish"}],"AmountModules":1,"AuthorName":"ann"})");
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->AuthorName, "ann");
    EXPECT_FLOAT_EQ(read->modules[0].pos.x, 2);
    EXPECT_FLOAT_EQ(read->modules[0].scale.x, 1) << "a missing scale reads as one";
}

TEST(LevelFile, NamesThatAreNotUtf8AreWrittenAsALevel) {
    CustomLevel level = sample();
    level.LevelName = "caf\xc3"; // cut inside a character
    const auto read = fromJson(toJson(level));
    ASSERT_TRUE(read) << read.reason();
    // These three bytes are U+FFFD. The reader refuses invalid UTF-8, so the writer must replace
    // the cut character or the saved level could not be opened again.
    EXPECT_EQ(read->LevelName, "caf\xef\xbf\xbd");
}

TEST(LevelFile, BadFilesAreRefusedWithOneReasonAndLeftAsTheyWere) {
    // 100000 nested arrays would use up the stack of a parser that calls itself for each level, so
    // the text must come back as an ordinary failure.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto cases = vv::test::badFiles(levelfile::toJson(sample()),
                                          {{"wrongly typed", R"({"AmountModules":2,"modules":{"name":"straight"}})"},
                                           {"nested deep", deep},
                                           {"not UTF-8", "{\"AmountModules\":0,\"modules\":[],\"LevelName\":\"\xff\xfe\"}"}});
    for (const vv::test::BadFile& bad : cases) {
        vv::test::TestFolder folder;
        const auto path = folder / "MyLevel_1.json";
        bad.write(path);
        // The fingerprint is taken before the read and compared after it, which shows that
        // refusing a file neither repairs nor truncates it.
        const std::string before = vv::test::fingerprint(path);
        const auto read = levelfile::readFile(path);
        EXPECT_FALSE(read) << bad.name;
        EXPECT_EQ(read.reason().rfind(path.string() + ": ", 0), 0u) << bad.name << ": " << read.reason();
        EXPECT_EQ(read.reason().find('\n'), std::string::npos) << bad.name;
        EXPECT_EQ(vv::test::fingerprint(path), before) << bad.name;
        if (bad.name == "oversized") {
            EXPECT_NE(read.reason().find("refused without reading"), std::string::npos) << read.reason();
        }
    }
}

TEST(LevelFile, SlotPathsStayInTheirFolderForAnySlotNumber) {
    const std::filesystem::path data = "/p/data";
    // The extremes matter because the number becomes part of the file name: the smallest int
    // brings a minus sign and has no positive counterpart in an int.
    for (int slot : {std::numeric_limits<int>::min(), -1, 0, 7, std::numeric_limits<int>::max()}) {
        for (const auto& [path, folder] : {std::pair{levelfile::slotFile(data, slot), data / "QuickSave"},
                                           std::pair{levelfile::slotPreview(data, slot), data / "previews"}}) {
            // Normalising first resolves dot components, so a path that climbed out of the folder
            // would show a different parent.
            EXPECT_EQ(path.lexically_normal().parent_path(), folder) << path;
            EXPECT_EQ(path.filename().string().rfind("MyLevel_", 0), 0u) << path;
        }
    }
}

// Carries one injected fault per run; its value says which error the failing step reports.
class LevelFileDiskFault : public ::testing::TestWithParam<vv::detail::AtomicFault> {};

TEST_P(LevelFileDiskFault, AFailedSaveSaysWhyAndKeepsTheSavedLevel) {
    vv::test::TestFolder folder;
    const auto path = levelfile::slotFile(folder.path(), 2);
    // The first save runs without a fault, so there is a good level on disk that the failed one
    // could damage.
    ASSERT_TRUE(levelfile::writeFile(path, sample()));
    CustomLevel changed = sample();
    changed.LevelName = "changed";
    vv::Result<void> written;
    {
        // The fault lasts only for this block, so the read and the folder listing afterwards run
        // on a working disk. The result is declared outside the block to outlive it.
        vv::detail::ScopedAtomicFault fault(GetParam());
        written = levelfile::writeFile(path, changed);
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.reason().rfind(path.string() + ": cannot ", 0), 0u) << written.reason();
    EXPECT_NE(written.reason().find(std::strerror(GetParam().error)), std::string::npos) << written.reason();
    const auto read = levelfile::readFile(path);
    ASSERT_TRUE(read) << read.reason();
    EXPECT_EQ(read->LevelName, "levelName");
    // The level must be the only entry in its folder: a leftover temporary file from the failed
    // save would make this two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

// Runs the test once for every fault case and names each run after its fault, so a failure tells
// which one it was.
INSTANTIATE_TEST_SUITE_P(Steps, LevelFileDiskFault, ::testing::ValuesIn(vv::test::atomicFaultCases()),
                         [](const auto& info) { return vv::test::faultName(info.param); });

} // namespace
} // namespace velvane::builder::levelfile
