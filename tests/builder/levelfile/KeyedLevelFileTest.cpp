/*
 * Checks the reader of level files that spread their modules over numbered keys of one flat JSON
 * object. A root name is turned into a path under QuickSave, the file there is read, and its text
 * becomes the same kind of level that the slot files give; a failure at one of these stages comes
 * back as a reason. The tests go through the stages separately: names with keyedFile, texts with
 * fromKeyedJson, and whole files with readKeyedLevel. The last test turns to the slot reader and
 * its refusals of unusual files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "builder/levelfile/KeyedLevelFile.h"
#include "builder/levelfile/LevelFile.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/BadFiles.h"

namespace velvane::builder::levelfile {
namespace {

// A module takes three keys ending in its index, so this text has 1 + 2 x 3 = 7 keys. Other tests
// put bytes in front of it or derive damaged files from it, so it must stay a valid level.
const std::string kTwoModules =
    R"({"ModulesCount":2,"module0":"straight","pos_module0":{"x":-10,"y":0,"z":0},"rot_module0":{"x":0,"y":0,"z":0},)"
    R"("module1":"Coin","pos_module1":{"x":-20,"y":1.5,"z":0},"rot_module1":{"x":0,"y":0,"z":12.5}})";

TEST(KeyedLevelFile, ReadsTheModulesOfARoot) {
    vv::test::TestFolder folder;
    std::filesystem::create_directories(folder / "QuickSave");
    vv::test::writeText(folder / "QuickSave" / "CustomLevel7.json", kTwoModules);
    const auto level = readKeyedLevel(folder.path(), "CustomLevel7");
    ASSERT_TRUE(level) << level.reason();
    EXPECT_EQ(level->AmountModules, 2);
    ASSERT_EQ(level->modules.size(), 2u);
    EXPECT_EQ(level->modules[1].name, "Coin");
    EXPECT_FLOAT_EQ(level->modules[1].pos.y, 1.5f);
    EXPECT_FLOAT_EQ(level->modules[1].rot.z, 12.5f);
    // The keyed form has no scale key, so the reader has to fill in one.
    EXPECT_FLOAT_EQ(level->modules[0].scale.x, 1);
}

TEST(KeyedLevelFile, OpensPlainRootNamesOnly) {
    // The length 3 keeps the NUL inside the string; without it the literal would end at "a", which
    // is a plain name. The 201 characters are one more than the longest name allowed, which is
    // tried below.
    for (const std::string& root : {std::string(), std::string("."), std::string(".."), std::string("../x"),
                                   std::string("a/b"), std::string("a\\b"), std::string("a\0b", 3),
                                   std::string(201, 'r')}) {
        const auto path = keyedFile("/p", root);
        EXPECT_FALSE(path) << root;
        EXPECT_FALSE(readKeyedLevel("/p", root)) << root;
    }
    EXPECT_EQ(*keyedFile("/p", std::string(200, 'r')), std::filesystem::path("/p/QuickSave/" + std::string(200, 'r') + ".json"));
    // Leading dots are fine as long as the name is a single path component and not ".." itself.
    EXPECT_EQ(*keyedFile("/p", "..level"), std::filesystem::path("/p/QuickSave/..level.json"));
}

TEST(KeyedLevelFile, RefusesTextsThatAreNoKeyedLevelWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // 4294967297 is 2^32 + 1 and would be cut to 1 in a 32-bit int. A count of 1000000 would need
    // 3000001 keys, so the 4 present are enough to refuse it. In the last text the stray x, y and
    // z bring the total to the 7 keys that two modules need, so the total alone cannot reveal that
    // module1 is missing.
    const Case cases[] = {
        {"\xEF\xBB\xBF" + kTwoModules, "byte-order mark"},
        {"[]", "not a JSON object"},
        {R"({"ModulesCount":"1"})", "ModulesCount"},
        {R"({"ModulesCount":-1})", "negative"},
        {R"({"ModulesCount":4294967297})", "ModulesCount"},
        {R"({"ModulesCount":1000000,"module0":"a","pos_module0":{},"rot_module0":{}})", "holds 4 keys"},
        {R"({"ModulesCount":1,"module0":7,"pos_module0":{},"rot_module0":{}})", "\"module0\""},
        {R"({"ModulesCount":1,"module0":"a","pos_module0":{"x":1,"y":2},"rot_module0":{}})", "pos_module0.z"},
        {R"({"ModulesCount":1,"module0":"a","pos_module0":{"x":1,"y":2,"z":1e39},"rot_module0":{}})", "pos_module0.z"},
        {R"({"ModulesCount":1,"module0":"a","pos_module0":{"x":1,"y":2,"z":3},"rot_module0":[0,0,0]})", "rot_module0"},
        {R"({"ModulesCount":2,"module0":"a","pos_module0":{"x":1,"y":2,"z":3},"rot_module0":{"x":1,"y":2,"z":3},"x":1,"y":2,"z":3})",
         "\"module1\""},
    };
    for (const Case& c : cases) {
        const auto level = fromKeyedJson(c.text);
        // The reason is read only after the failure is certain, hence the fatal assertion.
        ASSERT_FALSE(level) << c.text;
        EXPECT_NE(level.reason().find(c.reason), std::string::npos) << c.text << " -> " << level.reason();
    }
}

TEST(KeyedLevelFile, BadFilesAreRefusedNamingTheFileAndLeftAsTheyWere) {
    auto cases = vv::test::badFiles(kTwoModules, {{"not UTF-8", "{\"ModulesCount\":0,\"module0\":\"\xff\xfe\"}"},
                                                  {"nested deep", std::string(100000, '[') + std::string(100000, ']')}});
    // Opening a fifo for reading normally blocks until a writer appears, so a reader that did not
    // look at the file type first would hang here instead of failing.
    cases.push_back({"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }});
    for (const vv::test::BadFile& bad : cases) {
        vv::test::TestFolder folder;
        std::filesystem::create_directories(folder / "QuickSave");
        const auto path = folder / "QuickSave" / "shared.json";
        bad.write(path);
        // A fifo stores no content to compare, so it gets a fixed word and the comparison below
        // passes over it.
        const std::string before = bad.name == "fifo" ? "fifo" : vv::test::fingerprint(path);
        const auto level = readKeyedLevel(folder.path(), "shared");
        ASSERT_FALSE(level) << bad.name;
        // Searching backwards from position 0 can match only at the start, so this asks for a
        // reason that begins with the path.
        EXPECT_EQ(level.reason().rfind(path.string() + ": ", 0), 0u) << bad.name << ": " << level.reason();
        if (bad.name != "fifo") {
            EXPECT_EQ(vv::test::fingerprint(path), before) << bad.name;
        }
    }
    vv::test::TestFolder empty;
    EXPECT_EQ(readKeyedLevel(empty.path(), "gone").reason(), (empty / "QuickSave" / "gone.json").string() + ": cannot be read");
}

TEST(LevelFile, ASlotThatIsAFifoOrTooLargeForASlotIsRefusedUnread) {
    vv::test::TestFolder folder;
    const auto fifo = folder / "MyLevel_1.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readFile(fifo).reason(), fifo.string() + ": is not a regular file");
    const auto large = folder / "MyLevel_2.json";
    vv::test::writeText(large, "{}");
    // Growing the file to 5 MiB changes its size without writing that much text; the size alone
    // must be enough for a refusal under the slot limit.
    std::filesystem::resize_file(large, (5u << 20));
    EXPECT_NE(readFile(large, kMaxSlotBytes).reason().find("refused without reading"), std::string::npos);
    EXPECT_NE(fromJson("\xEF\xBB\xBF{\"AmountModules\":0,\"modules\":[]}").reason().find("byte-order mark"), std::string::npos);
}

} // namespace
} // namespace velvane::builder::levelfile
