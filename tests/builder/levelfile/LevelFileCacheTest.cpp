#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "builder/levelfile/LevelFile.h"
#include "builder/levelfile/LevelFileCache.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/BadFiles.h"

namespace velvane::builder::levelfile {
namespace {

// What a reader gave: the level's text, or the reason it failed.
std::string outcome(const vv::Result<common::CustomLevel>& read) {
    return read ? toJson(*read) : "failed: " + read.reason();
}

std::string levelText(const std::string& name) {
    return toJson(common::CustomLevel("", name, "03/07/2026", 42.5f, 1, 0,
                                      {common::CustomLevel::Module("straight", {-10, 0, 0}, {0, 270, 0}, {1, 1, 1})}));
}

// Each state of the file is written in place with the first state's time stamp, and the
// same-sized edits keep its size too: only the text tells them apart.
TEST(LevelFileCache, GivesWhatReadFileGivesAsTheFileChangesUnderIt) {
    vv::test::TestFolder folder;
    const auto path = folder / "level1.json";
    vv::test::writeText(path, levelText("roadA"));
    const auto stamp = std::filesystem::last_write_time(path);
    const struct {
        const char* what;
        std::string text;
    } states[] = {
        {"first read", levelText("roadA")},
        {"unchanged", levelText("roadA")},
        {"same size, new name", levelText("roadB")},
        {"broken", std::string(levelText("roadB").size(), '{')},
        {"whole again", levelText("roadB")},
        {"emptied", ""},
        {"back to the first", levelText("roadA")},
    };
    for (const auto& state : states) {
        vv::test::writeText(path, state.text);
        std::filesystem::last_write_time(path, stamp);
        const std::string expected = outcome(readFile(path));
        EXPECT_EQ(outcome(readFileCached(path)), expected) << state.what;
        EXPECT_EQ(outcome(readFileCached(path)), expected) << state.what << ", read twice";
    }
    std::filesystem::remove(path);
    EXPECT_EQ(outcome(readFileCached(path)), outcome(readFile(path)));
    EXPECT_FALSE(readFileCached(path));
}

} // namespace
} // namespace velvane::builder::levelfile
