// The velvane executable end to end: real runs of the binary with scripts, data folders and
// settings files in a temporary folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "ride/SimulationVersion.h"
#include "tests/support/BadFiles.h"
#include "tests/support/Command.h"

namespace velvane::app {

namespace fs = std::filesystem;

namespace {

using vv::test::Outcome;

// Each test has a temporary folder named by process id and test name, so parallel runs do not
// share files. The runs inside one test do share it, above all the data folder, which is how a
// value stored by one run reaches the next.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velvane-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) const {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the binary and returns its exit code and output, stderr included. Unless args name a
    // settings file, it points --config at none.conf, which no test creates, so the machine's own
    // settings stay out of the test.
    Outcome run(const std::string& args) const {
        const std::string config =
            args.find("--config") == std::string::npos ? " --config " + (dir / "none.conf").string() : "";
        return vv::test::runCommand(std::string(VELVANE_BINARY) + " " + args + config + " 2>&1");
    }
    // The script always goes to script.json, so the arguments hold good only until the next call,
    // which writes over it.
    std::string headless(const std::string& script) const {
        return "--headless --data-dir " + (dir / "data").string() + " --script " + write("script.json", script);
    }

    fs::path dir;
};

TEST_F(AppTest, ASettingWrittenInOneRunIsReadInTheNext) {
    // An empty scene: the ride would take a heart.
    Outcome first = run(headless(R"([{"set_pref": {"key": "coins", "int": 1050}},
                                 {"set_pref": {"key": "lang", "string": "Russian"}},
                                 {"set_pref": {"key": "password", "string": "s3cret"}},
                                 {"frames": 2}, {"seconds": 0.5}])") + " --scene Boot");
    ASSERT_EQ(first.code, 0) << first.output;
    const std::string dump = (dir / "prefs.json").string();
    // A second process on the same data folder: what it finds must have come from disk. hearts was
    // never set and must be reported missing.
    Outcome second = run(headless(R"([{"expect_pref": {"key": "coins", "int": 1050}},
                                  {"expect_pref": {"key": "lang", "string": "Russian"}},
                                  {"expect_pref": {"key": "password", "string": "s3cret"}},
                                  {"expect_pref": {"key": "hearts", "missing": true}},
                                  {"dump_prefs": ")" + dump + R"("}])") + " --scene Boot");
    ASSERT_EQ(second.code, 0) << second.output;
    // The second run has just confirmed the password as stored, so its absence from the dump means
    // it was withheld, not lost.
    const std::string prefs = read("prefs.json");
    EXPECT_NE(prefs.find("\"coins\": 1050"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("s3cret"), std::string::npos) << "the password never shows in a dump";
}

TEST_F(AppTest, GizmosBringTheSnappingDebugViewIntoEveryScene) {
    const std::string steps = R"([{"frames": 2}, {"expect_active": "Joinery Gizmos"},
                                  {"load": "Boot"}, {"frames": 2}, {"expect_active": "Joinery Gizmos"}])";
    Outcome r = run(headless(steps) + " --scene Demo --gizmos");
    EXPECT_EQ(r.code, 0) << r.output;
    r = run(headless(steps) + " --scene Demo");
    EXPECT_EQ(r.code, 1) << "not without the flag";
}

TEST_F(AppTest, AFailedExpectationExitsOneNamingTheStep) {
    Outcome r = run(headless(R"([{"set_pref": {"key": "coins", "int": 3}}, {"expect_pref": {"key": "coins", "int": 4}}])"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("step 2 (expect_pref) failed: expect_pref: coins is int 3, expected int 4"), std::string::npos)
        << r.output;
    r = run(headless(R"([{"expect_log": "no such line anywhere"}])"));
    EXPECT_EQ(r.code, 1);
    // A click needs an active object at its path, and the message must name the path that was not
    // found.
    r = run(headless(R"([{"click": "Canvas/Popup/Play"}])"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("Canvas/Popup/Play"), std::string::npos) << r.output;
}

TEST_F(AppTest, WaitLogHoldsOnALineSoFarAndFailsAfterItsSeconds) {
    // The settings line is logged at the start, before the step runs, so the step must look at
    // earlier lines too.
    Outcome r = run(headless(R"([{"wait_log": {"text": "settings", "max_seconds": 1}}])") + " --scene Boot");
    EXPECT_EQ(r.code, 0) << r.output;
    r = run(headless(R"([{"wait_log": {"text": "no such line anywhere", "max_seconds": 0.5}}])") + " --scene Boot");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("wait_log: no log line has \"no such line anywhere\" after 0.5 s"), std::string::npos)
        << r.output;
}

// Exit code 2 stands for a run refused before its first step, 1 for a step that failed. The script
// is checked whole beforehand: three cases put a valid set_pref in front of the mistake, and it
// must not take effect.
TEST_F(AppTest, BadScriptsExitTwoAndChangeNothing) {
    struct Case {
        const char* script;
        const char* said;
    };
    // Several numbers lie at or past a limit: zero seconds, a skill of 1.5 against a top of 1, a
    // negative seed, 1e9 seconds against the 604800 of a week.
    for (const Case c : {Case{"[{\"set_pref\": {\"key\": \"coins\", \"int\": 5}}, not json", "not valid JSON"},
                         Case{"{\"frames\": 1}", "not a JSON array"},
                         Case{"[{\"set_pref\": {\"key\": \"coins\", \"int\": 5}}, {\"jump\": 1}]", "unknown step \"jump\""},
                         Case{"[{\"frames\": -1}]", "wants a whole number"},
                         Case{"[{\"key\": \"f13\"}]", "wants one of"},
                         Case{"[{\"frames\": 1, \"seconds\": 1}]", "more than one member"},
                         Case{"[{\"set_pref\": {\"key\": \"coins\", \"int\": 5}}, {\"ride\": {\"policy\": \"random\"}}]",
                              "knows no policy \"random\""},
                         Case{"[{\"ride\": {\"policy\": \"autopilot\", \"max_seconds\": -1}}]", "positive number"},
                         Case{"[{\"ride\": {\"policy\": \"autopilot\", \"skill\": 1.5}}]", "from 0 to 1"},
                         Case{"[{\"ride\": \"fast\"}]", "wants {\"policy\""},
                         Case{"[{\"monkey\": 600}]", "wants {\"seconds\": s, \"seed\": n} and optionally"},
                         Case{"[{\"monkey\": {\"seconds\": 0, \"seed\": 7}}]", "positive number of seconds"},
                         Case{"[{\"monkey\": {\"seconds\": 1e9, \"seed\": 7}}]", "at most a week"},
                         Case{"[{\"monkey\": {\"seconds\": 60}}]", "\"seed\" as a whole number"},
                         Case{"[{\"monkey\": {\"seconds\": 60, \"seed\": -7}}]", "\"seed\" as a whole number"},
                         Case{"[{\"monkey\": {\"seconds\": 60, \"seed\": 1.5}}]", "\"seed\" as a whole number"},
                         Case{"[{\"monkey\": {\"seconds\": 60, \"seed\": 7, \"trace\": 1}}]", "\"trace\" as true"},
                         Case{"[{\"monkey\": {\"seconds\": 60, \"seed\": 7, \"draw\": \"no\"}}]", "\"draw\" as true"},
                         Case{"[{\"monkey\": {\"seconds\": 60, \"seed\": 7, \"speed\": 2}}]", "unknown member \"speed\""},
                         Case{"[{\"memory\": 3}]", "wants a label"}}) {
        Outcome r = run(headless(c.script));
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // All the cases used this data folder, so a coins value stored by one of them would show here.
    Outcome check = run(headless(R"([{"expect_pref": {"key": "coins", "missing": true}}])"));
    EXPECT_EQ(check.code, 0) << "a bad script runs none of its steps: " << check.output;
}

// Every outside file the game reads, given bad: one message naming it; what was stored stays,
// and where the file is not the run's own instructions, the game starts.
TEST_F(AppTest, BadFilesGiveOneMessageAndLeaveTheStoredDataAsItWas) {
    const std::string boot = " --scene Boot";
    const std::string keep = R"([{"set_pref": {"key": "coins", "int": 7}}, {"set_pref": {"key": "password", "string": "pw"}}])";
    ASSERT_EQ(run(headless(keep) + boot).code, 0);
    const std::string stillThere =
        R"([{"expect_pref": {"key": "coins", "int": 7}}, {"expect_log": "Credential data"}])";
    // The list gets one more bad file here, a frame count that is text. Each bad file goes in
    // first as the script and then as the settings file.
    for (const vv::test::BadFile& bad : vv::test::badFiles(keep, {{"wrongly-typed", R"([{"frames": "many"}])"}})) {
        const fs::path script = dir / ("bad-" + bad.name + ".json");
        bad.write(script);
        // run is called directly because headless would put a good script in place of the bad one.
        Outcome r = run("--headless --data-dir " + (dir / "data").string() + " --script " + script.string() + boot);
        EXPECT_EQ(r.code, 2) << bad.name << ": " << r.output;
        EXPECT_NE(r.output.find("script " + script.string() + ": "), std::string::npos) << bad.name << ": " << r.output;

        const fs::path config = dir / ("bad-" + bad.name + ".conf");
        bad.write(config);
        // Now the script is good and the settings file bad, so exit code 2 can only come from the
        // latter.
        r = run(headless("[]") + " --config " + config.string() + boot);
        if (bad.name != "empty") {
            EXPECT_EQ(r.code, 2) << bad.name << ": " << r.output;
            EXPECT_NE(r.output.find(config.string() + ":"), std::string::npos) << bad.name << ": " << r.output;
        }
    }
    // A damaged password store costs the password alone: the game starts and the settings stay.
    fs::resize_file(dir / "data" / "credentials.bin", 100u << 20);
    // credentials.bin is now 100 MiB long (100 << 20 bytes). coins must still be 7 and the log
    // must speak of credential data, while exit code 0 shows that the game started.
    Outcome r = run(headless(stillThere) + boot);
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(AppTest, TheLevelFlagCarriesTheChosenRoadAcrossSceneLoads) {
    const std::string scene = (dir / "scene.txt").string();
    // Boot lies between the start and mainScene, so the choice has to survive two loads before the
    // HUD shows it.
    Outcome r = run(headless(R"([{"load": "Boot"}, {"load": "mainScene"},
                               {"expect_text": {"path": "Canvas/HUD/Level", "text": "Level 3"}},
                               {"dump_scene": ")" + scene + R"("}])") + " --level 3");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string shown = read("scene.txt");
    EXPECT_NE(shown.find("levelSelected [levelSelected] tag=lvl"), std::string::npos) << shown.substr(0, 400);
    EXPECT_NE(shown.find("[Level3] [] tag=road"), std::string::npos);
    EXPECT_EQ(shown.find("[Level1]"), std::string::npos);
}

TEST_F(AppTest, AWonRideStoresItsResultAndTookAHeartAtTheStart) {
    const std::string prefs = (dir / "prefs.json").string();
    // The heart is taken as mainScene loads: 4 stored before, 3 after, while the HUD shows 4.
    // cur_level starts at 0 so that the win can raise it to 1.
    Outcome r = run(headless(R"([{"set_pref": {"key": "hearts", "int": 4}}, {"set_pref": {"key": "coins", "int": 100}},
                               {"set_pref": {"key": "cur_level", "int": 0}}, {"load": "mainScene"},
                               {"expect_pref": {"key": "hearts", "int": 3}},
                               {"expect_text": {"path": "Canvas/HUD/HeartsPanel/Hearts", "text": "4"}},
                               {"ride": {"policy": "autopilot", "max_seconds": 120}},
                               {"expect_log": "ride: won after"}, {"expect_active": "Canvas/PopupWin"},
                               {"dump_prefs": ")" + prefs + R"("}])") + " --level 1 --seed 1");
    ASSERT_EQ(r.code, 0) << r.output;
    int score = -1, stars = -1;
    const auto line = r.output.find("ride: won after");
    ASSERT_NE(line, std::string::npos);
    // %*f reads the time without storing it and is not counted, hence 2 for score and stars.
    ASSERT_EQ(std::sscanf(r.output.c_str() + line, "ride: won after %*f s, score %d, stars %d", &score, &stars), 2);
    EXPECT_GT(score, 0);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    const std::string stored = read("prefs.json");
    // Finds the quoted key in the dump and reads the number after it; the 4 is the two quotes, the
    // colon and the space. A missing key gives -1, which no check below accepts.
    auto value = [&stored](const std::string& key) {
        const auto at = stored.find("\"" + key + "\": ");
        return at == std::string::npos ? -1 : std::atoi(stored.c_str() + at + key.size() + 4);
    };
    EXPECT_EQ(value("hearts"), 3) << stored;
    EXPECT_EQ(value("cur_level"), 1) << "road 1 won opens road 2";
    EXPECT_EQ(value("level_0_score"), score) << "no style bonus: the stored score is the popup's";
    EXPECT_EQ(value("level_0_stars"), stars);
    // Coins started at 100 and come in fifties, so 150 means at least one pick-up, and 250 would
    // pass as well.
    EXPECT_GE(value("coins"), 150) << "road 1 has coins on the way";
    EXPECT_EQ((value("coins") - 100) % 50, 0);
}

TEST_F(AppTest, TheSecondRideOfARoadShowsTheGhostOfTheFirst) {
    // Each load of mainScene takes a heart, so 4 leave enough for both rides. The log line is
    // checked before the second load, which makes sure that a best ride was kept for the ghost to
    // follow.
    Outcome r = run(headless(R"([{"set_pref": {"key": "hearts", "int": 4}}, {"load": "mainScene"},
                               {"ride": {"policy": "autopilot", "max_seconds": 120}},
                               {"expect_log": "ghost: the best ride of road 1 kept, "},
                               {"load": "mainScene"}, {"frames": 2}, {"expect_active": "Ghost"},
                               {"ride": {"policy": "autopilot", "max_seconds": 120}},
                               {"expect_active": "Canvas/PopupWin/GhostGap"}])") + " --level 1 --seed 1");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "data" / "ghosts" / "road-1.ghost"));
}

TEST_F(AppTest, ASettingsFileWithRatingSecretsReadableByOthersIsWarnedOf) {
    const std::string config = write("secrets.conf", "rating.aes_key = 0123456789abcdef0123456789abcdef\n");
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    Outcome r = run(headless("[]") + " --scene Boot --config " + config);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("holds the rating secrets and is readable by others"), std::string::npos) << r.output;
    // Half of the 32-character key is enough to search for, so a shortened print would be caught
    // too.
    EXPECT_EQ(r.output.find("0123456789abcdef"), std::string::npos) << "the warning never shows a secret";
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
    r = run(headless("[]") + " --scene Boot --config " + config);
    EXPECT_EQ(r.output.find("readable by others"), std::string::npos) << r.output;
}

TEST_F(AppTest, FlagsAndSettingsFilesAreChecked) {
    Outcome r = run("--no-such-flag");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage: velvane"), std::string::npos);
    r = run("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--script FILE"), std::string::npos);
    EXPECT_NE(r.output.find("--level N"), std::string::npos);
    r = run(headless("[]") + " --scene Nowhere");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("no scene named 'Nowhere'; the scenes are Levels, "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(", Builder, "), std::string::npos) << r.output;

    const std::string broken = write("broken.conf", "# ok\nrating.url = http://127.0.0.1:1\nnonsense\n");
    r = run(headless("[]") + " --config " + broken);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(broken + ":3:"), std::string::npos) << r.output;

    // No settings file is named here, so run adds the absent none.conf; that is no error.
    r = run(headless(R"([{"expect_log": "not found: using the defaults"}])"));
    EXPECT_EQ(r.code, 0) << r.output;

    // The player's own file with the same stray line: the game starts, names the line and
    // leaves the file as it was.
    fs::create_directories(dir / "xdg" / "velvane");
    const fs::path own = dir / "xdg" / "velvane" / "velvane.conf";
    fs::copy_file(broken, own);
    // Taken before the run, so that a rewrite of the player's file by the game would show.
    const std::string before = vv::test::fingerprint(own);
    const std::string expect = R"([{"expect_log": ")" + own.string() + R"(:3: expected"}])";
    // Called without run, whose added --config would keep the game from its file under
    // XDG_CONFIG_HOME. A bad file named by --config stops the start with code 2; the same file in
    // the player's own place does not.
    r = vv::test::runCommand("XDG_CONFIG_HOME=" + (dir / "xdg").string() + " " + VELVANE_BINARY + " " + headless(expect) +
                             " --scene Boot 2>&1");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(vv::test::fingerprint(own), before);
}

TEST_F(AppTest, WithoutADisplayTheWindowNamesBothWaysOut) {
    // env -u removes the variables for this child alone, so the test behaves the same on a desktop
    // as on a machine without a display.
    const Outcome r = vv::test::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                           std::string(VELVANE_BINARY) + " --data-dir " + (dir / "data").string() +
                                           " --config " + (dir / "none.conf").string() + " 2>&1");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("cannot open a window: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("start it under a display (xvfb-run -a gives one), or play a script without one: "
                            "--headless --script FILE"),
              std::string::npos)
        << r.output;
}

TEST_F(AppTest, TheLogFileHoldsEveryLineVerbatimAndMainSceneRidesRoadOneWithoutACarrier) {
    const std::string log = (dir / "run.log").string();
    const std::string scene = (dir / "scene.txt").string();
    // No --level is given, so no carrier object exists and mainScene falls back to road 1; the log
    // says why and the dump shows the road.
    Outcome r = run(headless(R"([{"expect_log": "using the defaults"}, {"dump_scene": ")" + scene + R"("}])") +
                " --scene mainScene --log " + log);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(read("run.log").find("settings file"), std::string::npos);
    EXPECT_NE(read("run.log").find("level script not found"), std::string::npos) << "no carrier without --level";
    const std::string shown = read("scene.txt");
    EXPECT_NE(shown.find("[Level1] [] tag=road"), std::string::npos) << shown.substr(0, 400);
    EXPECT_EQ(shown.find("[Level2]"), std::string::npos) << "the other roads are inactive";
    EXPECT_NE(shown.find("Dravo/Ben"), std::string::npos);
    r = run(headless("[]") + " --scene Nowhere");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("Nowhere"), std::string::npos);
}

TEST_F(AppTest, TheGameOpensOnTheLevelMenuAndTheLevelFlagAloneRidesAtOnce) {
    // Without --scene and --level the level menu opens; --level alone goes straight to the ride.
    Outcome r = run(headless(R"([{"expect_active": "Canvas/Pages/Levels/Level30"}, {"expect_active": "Menu"}])"));
    EXPECT_EQ(r.code, 0) << r.output;
    r = run(headless(R"([{"frames": 1}, {"expect_text": {"path": "Canvas/HUD/Level", "text": "Level 2"}}])") + " --level 2");
    EXPECT_EQ(r.code, 0) << r.output;
    r = run(headless(R"([{"frames": 1}, {"expect_text": {"path": "Canvas/HUD/Level", "text": "Level 30"}}])") + " --level 30");
    EXPECT_EQ(r.code, 0) << r.output;
    r = run(headless("[]") + " --level 31");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("--level wants a built road, 1 to 30; got 31"), std::string::npos) << r.output;
}

TEST_F(AppTest, TheInitialProfileFlagWritesOnlyWhileNoLevelIsStored) {
    // The first run starts on an empty folder and gets 15 hearts, then stores 2 hearts and
    // cur_level 4. In the second run the stored level makes the flag do nothing: 2 hearts stay 2,
    // and the init line is not logged.
    Outcome r = run(headless(R"([{"expect_pref": {"key": "hearts", "int": 15}}, {"expect_log": "init prefs called"},
        {"set_pref": {"key": "hearts", "int": 2}}, {"set_pref": {"key": "cur_level", "int": 4}}])") +
                    " --initial-profile");
    ASSERT_EQ(r.code, 0) << r.output;
    r = run(headless(R"([{"expect_pref": {"key": "hearts", "int": 2}}, {"expect_pref": {"key": "cur_level", "int": 4}},
        {"expect_text": {"path": "Canvas/PageText", "text": "10/30"}}])") + " --initial-profile");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("init prefs called"), std::string::npos) << r.output;
}

TEST_F(AppTest, TheDemoSceneTakesClicksTypingAndDragsAndIsDrawn) {
    const std::string shot = (dir / "demo.png").string();
    // The last click misses on purpose. The run stops at the first failing step, so "step 8" in
    // the output proves that the seven before it passed, among them a click counted once, typed
    // Cyrillic text and a slider dragged to 100.
    Outcome r = run(headless(R"([{"frames": 5},
        {"click": "Canvas/Panel/Button"},
        {"expect_text": {"path": "Canvas/Panel/Status", "text": "Clicks: 1"}},
        {"type": {"path": "Canvas/Panel/Name", "text": "Аня"}},
        {"expect_text": {"path": "Canvas/Panel/Name", "text": "Аня"}},
        {"drag": {"from": [0.76, 0.47], "to": [0.96, 0.47], "seconds": 0.3}},
        {"expect_text": {"path": "Canvas/Panel/SliderValue", "text": "Volume 100"}},
        {"click": "Canvas/Panel/Nothing"}])") + " --scene Demo");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("step 8 (click) failed: click: no active object at Canvas/Panel/Nothing"), std::string::npos)
        << r.output;

    r = run(headless(R"([{"frames": 3}, {"screenshot": ")" + shot + R"("}])") + " --scene Demo");
    ASSERT_EQ(r.code, 0) << r.output;
    // Bytes 1 to 3 of a PNG file are the letters PNG; byte 0 is not a letter.
    std::ifstream png(shot, std::ios::binary);
    std::string header(8, '\0');
    png.read(header.data(), 8);
    EXPECT_EQ(header.substr(1, 3), "PNG");
    EXPECT_GT(fs::file_size(shot), 20000u) << "a drawn scene, not an empty frame";
}

// A folder that even root cannot write in: mode 0555, and the immutable flag when the file
// system lets root set it. Writable again when it goes.
class ReadOnlyFolder {
public:
    // The mode is set first because an immutable folder refuses a change of mode; the destructor
    // therefore goes the other way round.
    explicit ReadOnlyFolder(const fs::path& path) : m_path(path) {
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        setImmutable(true);
    }
    ~ReadOnlyFolder() {
        setImmutable(false);
        fs::permissions(m_path, fs::perms::owner_all);
    }
    // Finds out by trying to write, since mode bits do not stop root and the immutable flag may
    // not have been set. The probe is removed again when the write worked.
    bool readOnly() const {
        const fs::path probe = m_path / "probe";
        if (!std::ofstream(probe)) return true;
        fs::remove(probe);
        return false;
    }

private:
    // Failures are passed over in silence: a file system without such flags, or a user who may not
    // set them, leaves the mode bits to do the work, and readOnly tells whether that was enough.
    void setImmutable(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    fs::path m_path;
};

TEST_F(AppTest, AnUnusableDataFolderIsNamedOnceAndSettingsLastTheRunInMemory) {
    std::ofstream(dir / "file") << "a file where a folder should be";
    // A local object, so it is gone before TearDown, which can then delete the folder.
    ReadOnlyFolder readOnly(dir / "readonly");
    if (!readOnly.readOnly()) GTEST_SKIP() << "this file system cannot make a folder read-only";
    const std::string script = write("script.json", R"([{"frames": 5},
        {"set_pref": {"key": "coins", "int": 7}}, {"set_pref": {"key": "password", "string": "pw"}},
        {"frames": 5}, {"expect_pref": {"key": "coins", "int": 7}}, {"expect_pref": {"key": "password", "string": "pw"}}])");
    // Two different obstacles: a path that leads through a plain file can never become a folder,
    // and the second folder exists but takes no files. The script reads back what it stored and
    // passes in both, so the values are served from memory.
    for (const fs::path& data : {dir / "file" / "data", dir / "readonly"}) {
        SCOPED_TRACE(data.string());
        const Outcome r = run("--headless --data-dir " + data.string() + " --script " + script);
        EXPECT_EQ(r.code, 0) << r.output;
        const size_t line = r.output.find("stored settings unavailable: ");
        ASSERT_NE(line, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("stored settings unavailable", line + 1), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("settings are kept in memory for this run"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_empty(dir / "readonly"));
}

// Replays and ghosts rest on this: the same road, seed, clock and touches give the same end
// state to the bit (positions, velocities, the ride's counters, stored settings), in two
// processes of the same binary and so at different addresses. A touch a few frames shorter
// must change it, or the state would not show the ride at all.
TEST_F(AppTest, TheSameRoadSeedAndTouchesGiveTheSameStateToTheBit) {
    // steps is the middle of a script; ride puts the heart setting and the scene load before it
    // and the state dump after it.
    struct Ride {
        const char* name;
        int road;
        int seed;
        std::string steps;
    };
    // Takes the length as text because it is pasted into the JSON. It is the hold time of the
    // first touch at x 0.8, which the last check shortens.
    const auto touches = [](const char* boostSeconds) {
        return std::string(R"({"touch": [0.5, 0.5], "seconds": 0.1}, {"seconds": 1},
            {"touch": [0.8, 0.5], "seconds": )") + boostSeconds + R"(}, {"seconds": 0.5},
            {"touch": [0.2, 0.5], "seconds": 1}, {"touch": [0.8, 0.4], "seconds": 4}, {"seconds": 6})";
    };
    const std::string state = (dir / "state.txt").string();
    // Plays one ride from nothing and returns its hash line with the full state text.
    const auto ride = [&](const Ride& r) {
        // Both folders go, or what the ride before had stored could enter the next state.
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "data.keys");
        // Seed and clock are fixed on the command line so that neither chance nor the time of day
        // can differ between runs.
        const Outcome o = run(headless(R"([{"set_pref": {"key": "hearts", "int": 3}}, {"load": "mainScene"}, )" +
                                       r.steps + R"(, {"dump_state": ")" + state + R"("}])") +
                              " --level " + std::to_string(r.road) + " --seed " + std::to_string(r.seed) +
                              " --clock 2026-03-01T12:00:00");
        EXPECT_EQ(o.code, 0) << r.name << ": " << o.output;
        const size_t hash = o.output.find("state: hash ");
        EXPECT_NE(hash, std::string::npos) << r.name << ": " << o.output;
        return std::pair{o.output.substr(hash, o.output.find('\n', hash) - hash), read("state.txt")};
    };
    // Serves the failure message: returns the first pair of unlike lines, with "(end)" for the
    // text that stopped early, so "a\nb" against "a" gives b against (end).
    const auto firstDifference = [](const std::string& a, const std::string& b) {
        std::istringstream sa(a), sb(b);
        for (std::string la, lb;;) {
            const bool moreA = static_cast<bool>(std::getline(sa, la));
            const bool moreB = static_cast<bool>(std::getline(sb, lb));
            if (!moreA && !moreB) return std::string("nothing: the texts are equal");
            if (!moreA || !moreB || la != lb) return (moreA ? la : "(end)") + "\n  against\n" + (moreB ? lb : "(end)");
        }
    };

    std::string touchedHash;
    for (const Ride& r : {Ride{"touches", 3, 7, touches("2.5")},
                          Ride{"autopilot", 10, 1, R"({"ride": {"policy": "autopilot"}}, {"expect_log": "ride: won"})"}}) {
        const auto [hash, text] = ride(r);
        const auto [again, againText] = ride(r);
        EXPECT_EQ(hash, again) << r.name << " first differs at\n" << firstDifference(text, againText);
        EXPECT_NE(text.find("\nDravo at "), std::string::npos) << text;
        EXPECT_NE(text.find("\nride score "), std::string::npos) << text;
        // 3 hearts were set and the ride took one.
        EXPECT_NE(text.find("\npref hearts = 2\n"), std::string::npos) << text;
        if (std::string(r.name) == "touches") touchedHash = hash;
    }
    // 0.05 s is 3 frames at 60 a second, and the hash must show even that.
    EXPECT_NE(ride(Ride{"shorter boost", 3, 7, touches("2.45")}).first, touchedHash);
}

// A ride entered from the menu, after its own seconds there and at a weaker skill, is recorded
// at the win; a fresh data folder replays it to the same best score. The same touches half a
// second late, or a recording the step cannot take, do not give that line.
TEST_F(AppTest, ARideFromTheMenuReplaysToItsScoreAndAnEditedOneDoesNot) {
    // The waits in the menu make the ride begin at another moment than a direct start would, and
    // the replay must give the same score all the same. The last step checks that the recording
    // was made before the test reads its file.
    const Outcome ridden = run(headless(R"([{"frames": 2}, {"click": "Canvas/Account/PlayWithoutAcc"}, {"seconds": 2.37},
        {"key": "escape"}, {"seconds": 0.5}, {"key": "escape"}, {"seconds": 0.5},
        {"click": "Canvas/Pages/Levels/Level1"}, {"seconds": 0.5}, {"click": "Canvas/PlayPopup(Clone)/Play"},
        {"seconds": 1.3}, {"ride": {"policy": "autopilot", "skill": 0.7}}, {"expect_log": "ride: recorded road 1, score "}])") +
                               " --seed 5 --network off");
    ASSERT_EQ(ridden.code, 0) << ridden.output;
    int score = 0;
    ASSERT_EQ(std::sscanf(ridden.output.c_str() + ridden.output.find("ride: recorded road 1, score "),
                          "ride: recorded road 1, score %d", &score), 1);
    // Kept in memory because replay deletes the data folder this file lies in.
    const std::string recording = read("data/rides/road-1.ride");
    nlohmann::json late = nlohmann::json::parse(recording);
    // 30 frames are half a second. The cap keeps a late event just before the first value in
    // frames: if that were 1000, an event at 980 would move to 999, not 1010.
    for (auto& e : late["events"]) e[0] = std::min(e[0].get<int>() + 30, static_cast<int>(late["frames"][0][0]) - 1);

    // Starts from an empty data folder, so the score has to come from the recording alone and not
    // from what the first run stored.
    const auto replay = [&](const std::string& text, const std::string& args = "") {
        fs::remove_all(dir / "data");
        const std::string file = write("ride.json", text);
        return run(headless(R"([{"replay": ")" + file + R"("}])") + " --level 1" + args);
    };
    // The newline closes the number: without it, score 120 would also match 1205.
    const std::string won = "replay: won road 1, score " + std::to_string(score) + "\n";
    const Outcome same = replay(recording);
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find(won), std::string::npos) << same.output;
    // The shifted ride is still a valid recording, so the step succeeds; only the line with the
    // recorded score must be absent.
    const Outcome shifted = replay(late.dump());
    EXPECT_EQ(shifted.code, 0) << shifted.output;
    EXPECT_EQ(shifted.output.find(won), std::string::npos) << shifted.output;

    // 31 is one past the last built road; the reason must name the road although a profile entry
    // is missing too.
    nlohmann::json unknownRoad = nlohmann::json::parse(recording);
    unknownRoad["road"] = 31;
    unknownRoad["profile"].erase("[Level1]shown");
    // unversioned is copied from newer before the version is raised, so it starts as the plain
    // recording; without the member it is read as version 0.
    nlohmann::json newer = nlohmann::json::parse(recording), unversioned = newer;
    newer["version"] = ride::kSimulationVersion + 1;
    unversioned.erase("version");
    const std::string thisGame = ", this game is " + std::to_string(ride::kSimulationVersion);
    // The last case uses the untouched recording: there it is the run's screen size that does not
    // fit.
    for (const auto& [text, args, reason] :
         {std::tuple<std::string, std::string, std::string>{"{\"ride\": 1", "", "not a JSON object"},
          {unknownRoad.dump(), "", "there is no road 31"},
          {newer.dump(), "", "recorded by version " + std::to_string(ride::kSimulationVersion + 1) + thisGame},
          {unversioned.dump(), "", "recorded by version 0" + thisGame},
          {recording, " --size 800x600", "recorded on 1280x720, this run's screen is 800x600"}}) {
        const Outcome refused = replay(text, args);
        // 1 and not 2: the script is well formed, and it is the replay step that fails.
        EXPECT_EQ(refused.code, 1) << refused.output;
        EXPECT_NE(refused.output.find(reason), std::string::npos) << refused.output;
    }
}

} // namespace
} // namespace velvane::app
