/*
 * Checks that writing a file atomically leaves either the complete new content or the untouched
 * old one. A write goes through a temporary named after the target with .tmp added. Faults are
 * injected step by step through a scoped object, and the folder is then compared with what it held
 * before. The remaining tests cover leftovers, permissions and awkward names.
 */
#include "platform/storage/AtomicFile.h"

#include "tests/platform/storage/TestFolder.h"
#include "tests/support/AtomicFaultCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/stat.h>

namespace vv {
namespace {

namespace fs = std::filesystem;

class AtomicFileFault : public ::testing::TestWithParam<detail::AtomicFault> {};

TEST_P(AtomicFileFault, LeavesTheOldFileWholeAndNoTemporaryAndWorksAfterwards) {
    test::TestFolder folder;
    const fs::path file = folder / "f.json";
    ASSERT_TRUE(writeFileAtomic(file, "old"));
    {
        // The fault lasts for this block only, so the write after it shows that a failure leaves
        // nothing behind that blocks the next one.
        detail::ScopedAtomicFault fault(GetParam());
        const Result<void> written = writeFileAtomic(file, std::string(100000, 'n'));
        ASSERT_FALSE(written);
        // The reason has to carry both the system's error text and the path of the target, not
        // just one of them.
        EXPECT_NE(written.reason().find(std::strerror(GetParam().error)), std::string::npos) << written.reason();
        EXPECT_NE(written.reason().find(file.string()), std::string::npos) << written.reason();
    }
    EXPECT_EQ(test::readAll(file), "old");
    EXPECT_FALSE(fs::exists(folder / "f.json.tmp"));
    ASSERT_TRUE(writeFileAtomic(file, "new"));
    EXPECT_EQ(test::readAll(file), "new");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFault, ::testing::ValuesIn(test::atomicFaultCases()),
                         [](const auto& info) { return test::faultName(info.param); });

TEST(AtomicFile, ReplacesAStaleTemporaryAndSetsTheMode) {
    test::TestFolder folder;
    // Made with ordinary permissions under the very name the next write uses, so neither its
    // content nor its mode may end up in the result.
    std::ofstream(folder / "s.bin.tmp") << "left by a killed writer";
    ASSERT_TRUE(writeFileAtomic(folder / "deeper" / "p.bin", "x", FileAccess::OwnerOnly));
    ASSERT_TRUE(writeFileAtomic(folder / "s.bin", "fresh", FileAccess::OwnerOnly));
    EXPECT_EQ(test::readAll(folder / "s.bin"), "fresh");
    EXPECT_FALSE(fs::exists(folder / "s.bin.tmp"));
    // Zeroed, so a failed stat gives mode 0 and the check fails.
    struct stat st {};
    ::stat((folder / "s.bin").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(test::readAll(folder / "deeper" / "p.bin"), "x");
}

TEST(AtomicFile, AFolderInTheWayFailsWithTheReason) {
    test::TestFolder folder;
    std::ofstream(folder / "file") << "a file, not a folder";
    const Result<void> written = writeFileAtomic(folder / "file" / "x.json", "x");
    ASSERT_FALSE(written);
    EXPECT_NE(written.reason().find("Not a directory"), std::string::npos) << written.reason();
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    // Folders are listed too, under a marker, so a stray empty one also shows up in a comparison.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? test::readAll(entry.path()) : "<folder>";
    return files;
}

TEST(AtomicFile, HostileNamesWriteTheirOwnFileInTheFolderOrNothing) {
    struct Case {
        std::string name;
        bool written;
    };
    // The lengths are given because a literal would end at its zero byte. A name may have 255
    // bytes on common Linux file systems: 252 would fit, but with .tmp it has 256.
    const Case cases[] = {{std::string("prefs.db\0.json", 14), false}, // would overwrite prefs.db
                          {std::string("\0", 1), false},
                          {std::string(300, 'n'), false},               // past the system's name limit
                          {std::string(252, 'n'), false},               // its temporary name is past it
                          {"CON", true},
                          {"NUL.json", true},
                          {"aux", true},
                          {" lead and trail ", true}};
    for (const Case& c : cases) {
        // The data folder sits inside another one, so a write that escapes it is seen as well.
        test::TestFolder outer;
        const fs::path folder = outer / "data";
        ASSERT_TRUE(writeFileAtomic(folder / "prefs.db", "keep"));
        auto expected = contents(outer.path());
        const Result<void> written = writeFileAtomic(folder / c.name, "x");
        EXPECT_EQ(written.ok(), c.written) << c.name.size() << " bytes: " << written.reason();
        // For a refused name the expectation stays as it was: prefs.db still says "keep" and no
        // temporary is left.
        if (c.written) expected[(folder / c.name).string()] = "x";
        EXPECT_EQ(contents(outer.path()), expected) << c.name.size() << " bytes";
        EXPECT_EQ(written.reason().find('\0'), std::string::npos) << "the reason prints as one line of text";
    }
}

} // namespace
} // namespace vv
