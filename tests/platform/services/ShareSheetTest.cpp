// "Open" of the share sheet: the opener setting is split into an argument list and run without a
// shell, the copy's path last; a program that cannot start reports "Failed".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "tests/platform/storage/TestFolder.h"

namespace vv {
namespace {

namespace fs = std::filesystem;

class ShareSheetTest : public ::testing::Test {
protected:
    // The pictures folder is moved into the test's own folder, so the copy never lands among the
    // user's pictures. The scene is empty, so the objects found by name come from the sheet.
    void SetUp() override {
        Settings::clear();
        Settings::parse("share.pictures_dir = " + (folder / "pictures").string() + "\n", "test.conf");
        engine.registerScene("Empty", [](Scene&) {});
        ASSERT_TRUE(engine.loadSceneNow("Empty"));
        std::ofstream(folder / "result.png") << "picture";
    }
    void TearDown() override {
        engine.shutdown();
        Settings::clear();
    }
    // Shows the sheet for result.png, presses "Open" and gives (result, app).
    std::pair<std::string, std::string> open() {
        std::pair<std::string, std::string> got{"<none>", ""};
        share::show(engine, {folder / "result.png", "Subject", "Text", "", [&got](const std::string& r, const std::string& a) { got = {r, a}; },
                             "Shared", "sheet.open", "sheet.close"});
        GameObject* button = engine.find("ShareSheet/Panel/Open");
        EXPECT_NE(button, nullptr);
        // EXPECT_NE does not stop the function, so a missing button has to be skipped here.
        if (button) button->getComponent<Button>()->press();
        engine.runFrame(1.0 / 60);
        EXPECT_EQ(engine.find("ShareSheet"), nullptr) << "the sheet closes";
        return got;
    }

    // Declared first and so destroyed last, after the engine that works with its files.
    test::TestFolder folder;
    LogCapture log;
    Engine engine;
};

TEST_F(ShareSheetTest, OpenRunsTheOpenerWithItsWordsAndThePathAndNoShell) {
    const fs::path script = folder / "record.sh", record = folder / "args.txt";
    // Writes one argument per line to a side file and renames it at the end, so once args.txt
    // exists it is complete.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record.string() << ".part\nmv "
                          << record.string() << ".part " << record.string() << "\n";
    ::chmod(script.c_str(), 0755);
    // A shell would expand $HOME and end the command at the semicolon; both must reach the program
    // as they stand.
    Settings::parse("share.open_command = " + script.string() + " --new-window $HOME a;b\n", "test.conf");

    const auto [result, app] = open();
    EXPECT_EQ(result, "Opened");
    // The app is the first word of the setting, without the arguments.
    EXPECT_EQ(app, script.string());
    EXPECT_TRUE(log.contains("opened with " + script.string()));
    // "Opened" is reported without waiting for the program to finish, so the record may come
    // later; the wait is at most 500 times 10 ms, 5 s.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream args;
    args << in.rdbuf();
    EXPECT_EQ(args.str(), "--new-window\n$HOME\na;b\n" + (folder / "pictures/Shared/result.png").string() + "\n");
}

TEST_F(ShareSheetTest, AnOpenerThatCannotStartReportsFailed) {
    Settings::parse("share.open_command = " + (folder / "no-such-opener").string() + "\n", "test.conf");
    // The failure comes through the same callback as a success, with the program's path as the
    // app.
    const auto [result, app] = open();
    EXPECT_EQ(result, "Failed");
    EXPECT_EQ(app, (folder / "no-such-opener").string());
    EXPECT_TRUE(log.contains("did not start"));
    EXPECT_TRUE(fs::exists(folder / "pictures/Shared/result.png")) << "the copy stays";
}

} // namespace
} // namespace vv
