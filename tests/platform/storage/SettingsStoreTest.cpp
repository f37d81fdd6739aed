/*
 * Exercises SettingsStore against real files: conversion between types, values that outlast a
 * reopen, and start-up with a file or folder that cannot be used. Each test works in its own
 * temporary folder and closes a store by destroying it before opening the same folder again. The
 * damage cases are a table of functions that spoil the file, all run through one parameterized
 * test. That test expects the spoiled file to be kept under another name and an empty store to
 * take its place.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "tests/platform/storage/TestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace vv {
namespace {

namespace fs = std::filesystem;

// A failed open is recorded as a test failure but does not stop the test, so a caller that cannot
// go on without a store has to check the pointer itself.
std::unique_ptr<SettingsStore> openStore(const fs::path& folder) {
    OpenResult<SettingsStore> opened = SettingsStore::open(folder);
    EXPECT_TRUE(opened) << opened.error;
    return std::move(opened.store);
}

// Matches by name prefix alone, so a directory that was moved aside counts as well as a file.
std::vector<fs::path> corruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    return found;
}

TEST(SettingsStore, ReadsConvertBetweenNumbersAndKeepStringsApart) {
    test::TestFolder folder;
    auto store = openStore(folder.path());
    store->setInt("i", -42);
    store->setFloat("f", 2.75f);
    // Far beyond the range of int, so reading it as an int must give the largest int rather than
    // an undefined conversion.
    store->setFloat("big", 1e20f);
    // Text that looks like a number is still text: getInt gives the default 7 here, not 12.
    store->setString("s", "12");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults passed to every read: 7, 0.5, "def".
    const Case cases[] = {
        {"i", -42, -42.0f, "def"},
        {"f", 2, 2.75f, "def"},
        {"big", std::numeric_limits<int>::max(), 1e20f, "def"},
        {"s", 7, 0.5f, "12"},
        {"missing", 7, 0.5f, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getInt(c.key, 7), c.asInt);
        EXPECT_EQ(store->getFloat(c.key, 0.5f), c.asFloat);
        EXPECT_EQ(store->getString(c.key, "def"), c.asString);
    }
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
}

TEST(SettingsStore, ValuesSurviveReopenWithTheirTypes) {
    test::TestFolder folder;
    // The quotes and SQL in this key would break a statement that had the key pasted into its
    // text.
    const std::string awkwardKey = "it's \"quoted\"; DROP TABLE prefs; --";
    // The explicit length of 25 carries the string past the nul byte, where a plain C string would
    // end. The two bytes added after it are one UTF-8 letter.
    const std::string awkwardValue = std::string("line\nbreak, nul \0 inside, ", 25) + "\xd0\x96";
    {
        auto store = openStore(folder.path());
        store->setInt("b", 1);
        store->setInt("b", 3); // overwrite
        store->setFloat("a", 0.1f);
        // SQLite turns a NaN bound as a double into NULL, yet the key must still read back as NaN.
        // The check uses isnan because NaN is not equal even to itself.
        store->setFloat("nan", std::nanf(""));
        store->setString(awkwardKey, awkwardValue);
        store->setInt("gone", 9);
        store->deleteKey("gone");
    }
    auto store = openStore(folder.path());
    EXPECT_EQ(store->getInt("b"), 3);
    EXPECT_EQ(store->getFloat("a"), 0.1f);
    EXPECT_TRUE(std::isnan(store->getFloat("nan")));
    EXPECT_EQ(store->getString(awkwardKey), awkwardValue);
    EXPECT_FALSE(store->hasKey("gone"));

    // Sorted by key: a, b, the awkward key, nan. The overwritten b appears once and the deleted
    // key not at all, which makes four.
    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(std::get<float>(entries[0].second), 0.1f);
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(std::get<int>(entries[1].second), 3);
    EXPECT_EQ(entries[2].first, awkwardKey);
    EXPECT_EQ(std::get<std::string>(entries[2].second), awkwardValue);
    EXPECT_EQ(entries[3].first, "nan");

    EXPECT_TRUE(store->deleteAll());
    EXPECT_TRUE(store->flush());
    store.reset();
    EXPECT_TRUE(openStore(folder.path())->entries().empty());
}

// Ways a settings file can be found broken at start-up; each prepares the folder.
struct Damage {
    // Also becomes part of the test's name, so it must stay unique in the table, even after spaces
    // turn into underscores.
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file when this
// returns. Earlier content is replaced.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// 300 values of 200 bytes are 60,000 bytes, more than 14 pages of 4096 bytes, which leaves room to
// damage the middle of the file. The store closes on return, before the caller touches the file.
void makeStoreWithManyPages(const fs::path& file) {
    auto store = openStore(file.parent_path());
    for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

const Damage Damages[] = {
    {"garbage bytes", [](const fs::path& file) { writeBytes(file, std::string(5000, '\x5a') + "not a database"); }},
    {"zero length", [](const fs::path& file) { writeBytes(file, ""); }},
    {"directory", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
    {"truncated",
     [](const fs::path& file) {
         makeStoreWithManyPages(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"overwritten pages",
     [](const fs::path& file) {
         makeStoreWithManyPages(file);
         // Opening for both reading and writing keeps the existing content; an output stream alone
         // would truncate the file.
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         // With 4096-byte pages this leaves the first three, header included, and overwrites the
         // next four: bytes 12288 to 28671.
         f.seekp(4096 * 3);
         f << std::string(4096 * 4, '\xff');
     }},
    {"foreign table layout",
     [](const fs::path& file) {
         // A sound SQLite database whose prefs table has other columns, so the file opens and only
         // its layout is wrong.
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class SettingsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SettingsStoreDamage, MovesTheFileAsideLogsOnceAndStartsEmpty) {
    test::TestFolder folder;
    const fs::path file = folder / SettingsStore::FileName;
    GetParam().apply(file);
    // Taken before the store opens, because opening moves the file away. A directory has no bytes
    // of its own to compare.
    const bool wasDirectory = fs::is_directory(file);
    const std::string before = wasDirectory ? "" : test::readAll(file);

    LogCapture capture;
    auto store = openStore(folder.path());
    ASSERT_TRUE(store);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find(file.string()), std::string::npos) << capture.lines()[0].text;
    EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos) << capture.lines()[0].text;

    const auto copies = corruptCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find(copies[0].string()), std::string::npos);
    // The contents are compared inside EXPECT_TRUE, so a mismatch prints the short message and not
    // thousands of raw bytes.
    if (wasDirectory) EXPECT_TRUE(fs::is_directory(copies[0]));
    else EXPECT_TRUE(test::readAll(copies[0]) == before) << "the moved file differs from the damaged one";

    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->setInt("fresh", 1));
    // Closing and clearing the log first shows that the replacement is an ordinary store: the next
    // open finds its value and reports nothing.
    store.reset();
    capture.clear();
    EXPECT_EQ(openStore(folder.path())->getInt("fresh"), 1);
    EXPECT_TRUE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsStoreDamage, ::testing::ValuesIn(Damages),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "garbage bytes" becomes "garbage_bytes".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(SettingsStore, UnreadableFileIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    test::TestFolder folder;
    const fs::path file = folder / SettingsStore::FileName;
    // The temporary store is closed at the end of this statement, before the permissions are taken
    // away.
    openStore(folder.path())->setInt("x", 1);
    fs::permissions(file, fs::perms::none);
    LogCapture capture;
    auto store = openStore(folder.path());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(corruptCopies(folder.path()).size(), 1u);
    EXPECT_FALSE(store->hasKey("x"));
}

TEST(SettingsStore, FolderThatCannotBeMadeIsReportedNotThrown) {
    test::TestFolder folder;
    // A regular file stands where a parent folder is needed, so "sub" cannot be created beneath
    // it.
    writeBytes(folder / "file", "x");
    const OpenResult<SettingsStore> opened = SettingsStore::open(folder / "file" / "sub");
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.error.find("file/sub"), std::string::npos) << opened.error;
}

} // namespace
} // namespace vv
