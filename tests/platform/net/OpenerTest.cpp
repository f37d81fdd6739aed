// The opener runs opener.command with the address as its last argument and no shell; a
// recording script stands in for the desktop's opener.
#include "platform/net/Opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/config/Settings.h"
#include "platform/core/Log.h"
#include "tests/platform/storage/TestFolder.h"

namespace vv::test {
namespace {

// Points the opener at a shell script that writes down its arguments, so a test can see exactly
// what a launched program would receive. Settings and the launching switch are global, so they are
// set up and put back around each test.
class OpenerTest : public ::testing::Test {
protected:
    OpenerTest() {
        // The arguments go to a temporary file that is renamed when complete. A test polling for
        // the final name therefore cannot read a half-written list.
        std::ofstream(m_folder / "record") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                                              "mv \"$0.args.tmp\" \"$0.args\"\n";
        // The script is started as a program, which needs the execute permission that a newly
        // written file lacks.
        std::filesystem::permissions(m_folder / "record", std::filesystem::perms::owner_all);
        Settings::clear();
        // The extra --new-window shows that the setting may hold arguments of its own, which come
        // before the address.
        Settings::parse("opener.command = " + (m_folder / "record").string() + " --new-window\n", "test.conf");
    }
    ~OpenerTest() override {
        // One test turns launching off; without this the tests after it in the same process would
        // start nothing.
        opener::setLaunching(true);
        Settings::clear();
    }

    // The arguments the script saw, one a line; "" when it did not run within a few seconds.
    std::string recorded() const {
        // Waits at most 500 * 10 ms = 5 seconds, because the script runs in its own process and
        // may finish after open has returned.
        for (int i = 0; i < 500 && !std::filesystem::exists(m_folder / "record.args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readAll(m_folder / "record.args");
    }
    bool ran() const { return std::filesystem::exists(m_folder / "record.args"); }

    TestFolder m_folder;
    LogCapture log;
};

TEST_F(OpenerTest, TheAddressIsOneArgumentWhateverItHolds) {
    // Spaces, quotes, a semicolon, substitutions and a final newline would each be split or
    // expanded by a shell. Here they must arrive unchanged as one argument.
    const std::string address = "mailto:help@example.org?subject=Question&body=a%20b; rm -rf ~ $(id) `id` 'x\" \n";
    ASSERT_TRUE(opener::open(address));
    EXPECT_EQ(recorded(), "--new-window\n" + address + "\n");
    EXPECT_TRUE(log.contains("open: mailto:help@example.org?subject=Question"));
}

TEST_F(OpenerTest, OnlyMailAndWebAddressesAreOpened) {
    // Besides other schemes, the list has option-like strings, a leading space and an upper case
    // scheme: the match is exact and from the first character.
    for (const char* bad : {"-e", "--help", "file:///etc/passwd", "javascript:alert(1)", "", " https://x", "MAILTO:a@b",
                            "ftp://x", "/usr/bin/id"}) {
        EXPECT_FALSE(opener::open(bad)) << bad;
    }
    EXPECT_EQ(log.count("open: "), 0);
    EXPECT_TRUE(log.contains("opener refused"));
    EXPECT_TRUE(opener::allowed("https://chat.example/x"));
    EXPECT_TRUE(opener::allowed("http://127.0.0.1/"));
    // A script started by mistake would need a moment to leave its file, so checking at once would
    // prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ran());
}

TEST_F(OpenerTest, WithoutLaunchingTheAddressIsOnlyLogged) {
    opener::setLaunching(false);
    // Succeeds although nothing is started, so callers behave the same with launching off.
    ASSERT_TRUE(opener::open("https://chat.example/"));
    EXPECT_TRUE(log.contains("open: https://chat.example/"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ran());
}

TEST_F(OpenerTest, AMissingProgramIsAFailureNotACrash) {
    Settings::clear();
    Settings::parse("opener.command = /nonexistent/opener\n", "test.conf");
    EXPECT_FALSE(opener::open("https://chat.example/"));
    Settings::clear();
    // An empty command is a failure as well, just like a program that does not exist.
    Settings::parse("opener.command =\n", "test.conf");
    EXPECT_FALSE(opener::open("https://chat.example/"));
}

} // namespace
} // namespace vv::test
