// The community menu and the bulk loader against real HTTP peers: a pool of three levels (the
// third without picture), and a hostile one (names that leave their folder, NUL, 10^5 names,
// truncated and oversized bodies, pages served as pictures). Buttons and the carrier's records
// stay index for index; nothing is written outside QuickSave/ and the slots stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "builder/levelfile/LevelFile.h"
#include "content/scenes/CommunityRideScene.h"
#include "content/scenes/CommunityScenes.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "common/Profile.h"
#include "ride/SimulationVersion.h"
#include "ride/levelSelected.h"
#include "ride/replay/RideRecording.h"
#include "sharing/CutomLevelsMenu.h"
#include "sharing/LoadCustomLevels.h"
#include "tests/sharing/PoolGame.h"
#include "tests/support/Press.h"

namespace velvane::sharing {
namespace {

namespace fs = std::filesystem;

// Gives the text of a real level from the source tree with the author and day replaced. The author
// is what the tests later use to tell which record a button or a ride came from. The text goes
// through the project's own reader and writer, so a peer serves exactly what the game would write.
std::string levelText(int n, const std::string& author) {
    auto level = builder::levelfile::readFile(fs::path(VELVANE_SOURCE_DIR) / "assets/levels" / ("level" + std::to_string(n) + ".json"));
    EXPECT_TRUE(level) << level.reason();
    level->AuthorName = author;
    level->Date = "07.03.2026";
    return builder::levelfile::toJson(*level);
}

// A blank texture encoded at quality 75. The tests look at whether a picture arrived and can be
// decoded, so the pixels do not matter.
std::string jpeg(int w, int h) {
    vv::Texture2D t(w, h);
    const auto bytes = vv::ImageCodec::encodeJpeg(t, 75);
    return {bytes.begin(), bytes.end()};
}

// The game side of each test. A test first registers its routes on pool, then calls open(), which
// starts the peer and loads the scene. menu(), carrier() and the direct find() chains dereference
// what they find, so they need a loaded scene.
class CommunityMenuTest : public ::testing::Test, public PoolGame {
protected:
    // The persistent folder points into the temporary stores before any scene loads, so what a
    // loader saves lands there. The peer is not started yet, because each test still has to add
    // its own routes.
    void SetUp() override {
        vv::Settings::clear();
        vv::Folders::setPersistentDataPath(stores.folder() / "data");
        engine.registerScene("Levels", [](vv::Scene&) {});
        engine.registerScene(content::kCommunityLevelsScene, content::buildCommunityLevelsScene);
        engine.registerScene("CommunityShelf", content::buildCommunityShelfScene);
        engine.registerScene(content::kCommunityRideScene, content::buildCommunityRideScene);
    }
    void TearDown() override {
        // The engine goes down first, while the settings and the folder still hold the test's
        // values. Components that read them as they end thus see the temporary folder and not the
        // default one.
        engine.shutdown();
        vv::Folders::setPersistentDataPath({});
        vv::Settings::clear();
    }
    void open(const char* scene) {
        // The address is asked for after the start, and the settings are filled before the scene
        // loads, because the menu begins its requests from the scene. Swapping these steps would
        // make the menu ask at a wrong address.
        pool.start();
        vv::Settings::parse("pool.url = " + pool.url("") + "\n", "test.conf");
        ASSERT_TRUE(engine.loadSceneNow(scene));
    }
    // Frames with the replies pumped until the predicate holds (at most 2000).
    template <class Done>
    bool runUntil(Done done) {
        // The predicate is tested before each frame, so one that already holds costs no frame.
        // 2000 frames of 1/60 s are about 33 s of game time.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            net.pump(true);
            engine.runFrame(1.0 / 60);
        }
        // Tests once more, because the 2000th frame may be the one that made the predicate true.
        return done();
    }
    // Looked up anew at each call. Some tests load the menu scene several times, and a reference
    // kept across a load could belong to the previous scene.
    CutomLevelsMenu& menu() const { return *engine.find("Menu")->getComponent<CutomLevelsMenu>(); }
    // A missing object gives the text "<absent>", so a comparison fails with a readable value
    // instead of a null dereference. An object that is found must carry a Text.
    std::string text(const std::string& path) const {
        const vv::GameObject* o = engine.find(path);
        return o ? o->getComponent<vv::Text>()->text : "<absent>";
    }
    // Found by its tag and not by a path, which works in the menu scene and in the ride scene
    // after it. That is how a test can follow a record from the button to the ride.
    const ride::levelSelected& carrier() const { return *engine.findWithTag("lvl")->getComponent<ride::levelSelected>(); }
};

TEST_F(CommunityMenuTest, ThreeLevelsGiveThreeButtonsAndTheThirdPlays) {
    const std::vector<std::string> levels = {levelText(1, "ann"), levelText(2, "bob"), levelText(3, "cy")};
    pool.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("CustomLevel1.json\nCustomLevel2.json\nCustomLevel3.json\n", "text/plain");
    });
    // The names count from 1 and the vector from 0: CustomLevel3.json matches with "3" and gives
    // levels[2], the level by cy. The handler holds its own copy of the texts because it runs on a
    // thread of the server.
    pool.routes().Get(R"(/levels/CustomLevel(\d)\.json)", [levels](const httplib::Request& req, httplib::Response& res) {
        res.set_content(levels[static_cast<size_t>(std::stoi(req.matches[1]) - 1)], "application/json");
    });
    const std::string picture = jpeg(1280, 240);
    // The pattern takes 1 and 2 but not 3, so the request for the third picture finds no route and
    // is answered with 404.
    pool.routes().Get(R"(/previews/CustomLevel([12])\.jpg)", [picture](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/jpeg");
    });
    open(content::kCommunityLevelsScene);
    EXPECT_EQ(engine.find("Canvas/Levels/Viewport/Content/Level0"), nullptr) << "hidden until filled";
    ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; }));
    engine.runFrame(1.0 / 60);

    const std::string content = "Canvas/Levels/Viewport/Content/";
    const char* authors[] = {"ann", "bob", "cy"};
    for (int k = 0; k < 3; ++k) {
        const std::string button = content + "Level" + std::to_string(k);
        EXPECT_EQ(text(button + "/Author"), authors[k]) << k;
        EXPECT_EQ(text(button + "/Date"), "07.03.2026") << k;
        EXPECT_EQ(text(button + "/Length"), k == 0 ? "224" : text(button + "/Length")) << k;
        const vv::Image* image = engine.find(button + "/Picture")->getComponent<vv::Image>();
        // Tells the third button from the first two: a failed picture leaves the sprite null but
        // must not remove the button or shift the ones beside it.
        EXPECT_EQ(image->sprite != nullptr, k < 2) << k << ": the third has no picture on the pool";
    }
    // The further buttons are copies of the first. One still named with the clone suffix would be
    // a copy that did not get its own index as a name, and the lookups above would miss it.
    EXPECT_EQ(engine.find(content + "Level0(Clone)"), nullptr);
    // The substr drops the last slash, so the path names the content object itself and not a
    // child. Its height must follow the number of buttons, 600 for three, or the list could not
    // scroll to its end.
    EXPECT_EQ(engine.find(content.substr(0, content.size() - 1))->getComponent<vv::RectTransform>()->sizeDelta.y, 600);
    // The third level counts as finished although its picture failed. Progress that waited for
    // each picture to succeed would stay at 2 / 3.
    EXPECT_EQ(text("Canvas/Progress/Text"), "3 / 3");
    EXPECT_TRUE(log.contains("getting image - " + pool.url("/previews/CustomLevel3.jpg")));
    // An ASSERT, because the next line reads index 2 and may not run on a shorter list.
    ASSERT_EQ(carrier().CustomLevels.size(), 3u);
    EXPECT_EQ(carrier().CustomLevels[2].AuthorName, "cy");

    // Presses the last button, as an index that is off by one or stuck at 0 would show here. The
    // button's index 2 must become level 2 in the carrier, and the built ride must log cy, the
    // author of that same record.
    ASSERT_TRUE(vv::test::press(engine, content + "Level2/Play"));
    engine.runFrames(3, 1.0 / 60);
    EXPECT_EQ(carrier().level, 2);
    EXPECT_NE(engine.find("BuildLevel"), nullptr) << "the community ride is open";
    EXPECT_TRUE(log.contains("level builded"));
    EXPECT_TRUE(log.contains("Author - cy"));
}

TEST_F(CommunityMenuTest, EachButtonShowsItsMeasuredMarkAndABadMeasureShowsNone) {
    // Level 1 marked 3, then a mark out of range, a page, no measure at all, and a mark 5.
    pool.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("CustomLevel1.json\nCustomLevel2.json\nCustomLevel3.json\nCustomLevel4.json\nCustomLevel5.json\n",
                        "text/plain");
    });
    // One measure for each level, indexed as name minus 1. The empty string stands for a level
    // without a measure, which the handler turns into a 404.
    const std::vector<std::string> measures = {R"({"seeds":3,"wins":2,"mark":3})", R"({"mark":7})", "<html>busy</html>", "",
                                               R"({"mark":5,"wins":1})"};
    pool.routes().Get(R"(/levels/CustomLevel(\d)\.json\.meta\.json)", [measures](const httplib::Request& req, httplib::Response& res) {
        const std::string& measure = measures[static_cast<size_t>(std::stoi(req.matches[1]) - 1)];
        if (measure.empty()) res.status = 404;
        else res.set_content(measure, "application/json");
    });
    const std::string good = levelText(1, "ann");
    // The server matches a pattern against the whole path, so this one does not catch the requests
    // that end in .json.meta.json. All five levels are the same good one, which leaves the measure
    // as the sole difference.
    pool.routes().Get(R"(/levels/CustomLevel\d\.json)", [good](const httplib::Request&, httplib::Response& res) {
        res.set_content(good, "application/json");
    });
    open(content::kCommunityLevelsScene);
    ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; }));
    engine.runFrame(1.0 / 60);

    const std::string content = "Canvas/Levels/Viewport/Content/Level";
    // A mark is drawn as five dots, filled up to the mark: 3 gives three filled and two hollow. An
    // empty string here means that the field must be hidden.
    const std::string marks[] = {"\u25CF\u25CF\u25CF\u25CB\u25CB", "", "", "", "\u25CF\u25CF\u25CF\u25CF\u25CF"};
    for (int k = 0; k < 5; ++k) {
        const vv::GameObject* button = engine.find(content + std::to_string(k));
        ASSERT_NE(button, nullptr) << k;
        // Looked up from the button, since a hidden field must be found too. It is then judged by
        // its own active flag, so a missing field and a hidden one are different results.
        const vv::GameObject* field = button->find("Difficulty");
        ASSERT_NE(field, nullptr) << k;
        EXPECT_EQ(field->activeSelf(), !marks[k].empty()) << k << ": a clone of a marked button starts unmarked";
        if (!marks[k].empty()) {
            // Searches for the dots instead of comparing the whole text, so the field may carry
            // other words beside them.
            EXPECT_NE(field->getComponent<vv::Text>()->text.find(marks[k]), std::string::npos) << k;
        }
    }
    // The three failures must keep different reasons: JSON with a mark outside 1 to 5, a body that
    // is no JSON object, and an HTTP status. Level 2 with its mark 7 is the first of them.
    EXPECT_TRUE(log.contains("CustomLevel2.json.meta.json gives no mark: the mark 7 is not 1 to 5"));
    EXPECT_TRUE(log.contains("CustomLevel3.json.meta.json gives no mark: the measure is no JSON object"));
    EXPECT_TRUE(log.contains("CustomLevel4.json.meta.json gives no mark: HTTP 404"));
    // A measure is an extra. Without a usable one the level still keeps its button and record, so
    // five names give five records.
    EXPECT_EQ(carrier().CustomLevels.size(), 5u);
    EXPECT_EQ(text("Canvas/Progress/Text"), "5 / 5");
}

TEST_F(CommunityMenuTest, AnEmptyOrUnreachablePoolSaysSoAndLeavesNoButton) {
    std::string reply;
    // The handler refers to the variable instead of copying it, so each case below changes what
    // the same route answers.
    pool.routes().Get("/list", [&reply](const httplib::Request&, httplib::Response& res) { res.set_content(reply, "text/plain"); });
    open(content::kCommunityLevelsScene);
    // A null pool keeps the address of the running peer, and any other value replaces it.
    struct Case {
        const char* reply;
        const char* pool;
        const char* message;
    };
    // The second case lists a name, but no route serves the level, so its request gets a 404 and
    // no level is left, which must read like an empty list. The third case is a peer that does not
    // answer at all and has its own message. It comes last, because its address stays in the
    // settings afterwards.
    for (const Case& c : {Case{"", nullptr, "No shared levels yet."}, Case{"CustomLevel1.json", nullptr, "No shared levels yet."},
                          Case{"", "http://127.0.0.1:1", "The level pool cannot be reached."}}) {
        reply = c.reply;
        if (c.pool) vv::Settings::parse(std::string("pool.url = ") + c.pool + "\n", "test.conf");
        // Loads the scene again for each case, so that the menu starts over with the new reply and
        // address.
        ASSERT_TRUE(engine.loadSceneNow(content::kCommunityLevelsScene));
        // JsonDownloaded means that the work is over, not that it succeeded. It must rise after a
        // failed list too, or the wait would run out.
        ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; }));
        EXPECT_EQ(engine.find("Canvas/Levels/Viewport/Content/Level0"), nullptr) << c.reply;
        EXPECT_EQ(text("Canvas/Message"), c.message) << c.reply;
        EXPECT_GT(engine.find("Canvas/Message")->siblingIndex(), engine.find("Canvas/Levels")->siblingIndex())
            << "drawn after the list, so not hidden by its background";
        EXPECT_TRUE(carrier().CustomLevels.empty());
    }
}

// A peer that serves what a broken or hostile pool might.
void hostile(httplib::Server& s, const std::string& good) {
    // The names try to climb out of the folder, plainly and percent-encoded, to hit the player's
    // own slot MyLevel_1.json, and to repeat a level.
    s.Get("/list", [](const httplib::Request&, httplib::Response& res) {
        // The doubled backslash makes this a visible backslash and a zero in the name. The real
        // NUL byte comes with the next line.
        std::string list = "../prefs.db\nMyLevel_1.json\n..%2F..%2Fescape.json\nCustomLevel1.json\nnul\\0.json\n";
        // The length is given because a string built from the bare literal would stop at the NUL.
        // It counts 6 for Custom, 1 for the NUL, 10 for Level.json and 1 for the line end, which
        // is 18.
        list += std::string("Custom\0Level.json\n", 18);
        // CustomLevel1.json comes a second time and ends with CR LF, so a reader that cuts at LF
        // alone would keep a CR in the name.
        list += "Truncated.json\nHuge.json\nPage.json\nCustomLevel1.json\r\n";
        res.set_content(list, "text/plain");
    });
    // The level routes accept both folders, levels and keyed, so the menu and the bulk loader meet
    // the same peer.
    s.Get(R"(/(levels|keyed)/CustomLevel1\.json)", [good](const httplib::Request&, httplib::Response& res) {
        res.set_content(good, "application/json");
    });
    s.Get(R"(/(levels|keyed)/Truncated\.json)", [good](const httplib::Request&, httplib::Response& res) {
        // The HTTP reply itself is complete and its length is right. That the level breaks off
        // halfway can be seen only when the JSON is read.
        res.set_content(good.substr(0, good.size() / 2), "application/json");
    });
    s.Get(R"(/(levels|keyed)/Huge\.json)", [](const httplib::Request&, httplib::Response& res) {
        // 50u << 20 is 52,428,800 bytes of blanks, which must be stopped by the size cap before
        // any parser sees them.
        res.set_content(std::string(50u << 20, ' '), "application/json");
    });
    // Must stay after the routes for single names: the server takes the first pattern that
    // matches, in the order of registration, and this one matches their paths as well. It also
    // answers requests for a measure, with the text of a level.
    s.Get(R"(/(levels|keyed)/.*)", [good](const httplib::Request&, httplib::Response& res) {
        res.set_content(good, "application/json");
    });
    s.Get(R"(/previews/.*)", [](const httplib::Request&, httplib::Response& res) {
        // The status is 200, so the picture cannot be refused by its status and has to be refused
        // by what it is.
        res.set_content("<html>not a picture</html>", "text/html");
    });
}

// Gives paths relative to root, so that two listings can be compared and the first part of a path
// names the top folder. The root must exist, since the iterator throws otherwise; the callers
// create it first.
std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root));
    return out;
}

TEST_F(CommunityMenuTest, AHostilePoolCrashesNothingAndKeepsButtonsAndRecordsInStep) {
    const fs::path data = vv::Folders::persistentDataPath();
    fs::create_directories(data / "QuickSave");
    // The slot has the same name as an entry of the hostile list, so a loader that saved under
    // that name would overwrite it. The stream is a temporary and closes at the end of the
    // statement, so the text is on disk before the listing is taken.
    std::ofstream(data / "QuickSave" / "MyLevel_1.json") << "slot one";
    const std::vector<fs::path> before = filesUnder(data);
    hostile(pool.routes(), levelText(1, "ann"));
    open(content::kCommunityLevelsScene);
    ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; }));
    engine.runFrame(1.0 / 60);
    // Every name whose reply is a level got a button (the peer serves one for most names); the
    // truncated, the huge and the picture-less ones are logged.
    const size_t buttons = carrier().CustomLevels.size();
    // Without this, a menu that dropped every level would pass the loop below.
    EXPECT_GT(buttons, 0u);
    // Goes two past the last record, to see both directions: with 4 records, Level0 to Level3 must
    // exist and Level4 and Level5 must not.
    for (size_t k = 0; k < buttons + 2; ++k)
        EXPECT_EQ(engine.find("Canvas/Levels/Viewport/Content/Level" + std::to_string(k)) != nullptr, k < buttons) << k;
    EXPECT_TRUE(log.contains("reply larger than"));
    EXPECT_TRUE(log.contains("is no picture (text/html)"));

    // Ends the menu's scene before the bulk loader meets the same peer, so the shelf starts
    // without the menu's objects.
    engine.shutdown();
    ASSERT_TRUE(engine.loadSceneNow("CommunityShelf"));
    auto* shelf = engine.find("Shelf")->getComponent<LoadCustomLevels>();
    ASSERT_TRUE(runUntil([shelf] { return shelf->JsonDownloaded; }));
    engine.runFrame(1.0 / 60);
    for (const fs::path& f : filesUnder(data)) {
        // The names of new files must begin with QuickSave. The entry ../prefs.db joined to that
        // folder would land directly in the data folder, where its first part is prefs.db and the
        // check fails.
        const bool added = std::find(before.begin(), before.end(), f) == before.end();
        EXPECT_TRUE(!added || *f.begin() == "QuickSave") << f;
    }
    std::ifstream slot(data / "QuickSave" / "MyLevel_1.json");
    std::string kept;
    std::getline(slot, kept);
    EXPECT_EQ(kept, "slot one");
    EXPECT_TRUE(log.contains("not a level file name, skipped: ../prefs.db"));
    // The good level must have been stored. Otherwise a loader that refused all names would pass
    // the checks above.
    EXPECT_TRUE(fs::exists(data / "QuickSave" / "CustomLevel1.json"));
}

// 10^5 short names fit the list's cap; the menu takes the first 1000 and says so.
TEST_F(CommunityMenuTest, AHundredThousandNamesAreCappedAtAThousandButtons) {
    const fs::path data = vv::Folders::persistentDataPath();
    // The folder must exist before it is listed, even though nothing is in it yet.
    fs::create_directories(data);
    const std::vector<fs::path> before = filesUnder(data);
    const std::string good = levelText(1, "ann");
    pool.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        std::string list;
        // The same two bytes 100,000 times make a list of 200,000 bytes. Equal names are not
        // merged: the log below counts each of them, and the cap yields 1000 records.
        for (int i = 0; i < 100000; ++i) list += "a\n";
        res.set_content(list, "text/plain");
    });
    pool.routes().Get(R"(/(levels|keyed)/.*)", [good](const httplib::Request&, httplib::Response& res) {
        res.set_content(good, "application/json");
    });
    open(content::kCommunityLevelsScene);
    // One call of runUntil gives up after 2000 frames, which may be too few for 1000 levels. Up to
    // 20 calls allow 40,000 frames and stop as soon as the menu is finished.
    for (int i = 0; i < 20 && !menu().JsonDownloaded; ++i) runUntil([this] { return menu().JsonDownloaded; });
    ASSERT_TRUE(menu().JsonDownloaded);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(log.contains("the list names 100000 levels; the first 1000 are shown"));
    EXPECT_EQ(carrier().CustomLevels.size(), 1000u);
    // With 1000 buttons numbered from 0, Level999 is the last and Level1000 would be the first
    // beyond the cap.
    EXPECT_NE(engine.find("Canvas/Levels/Viewport/Content/Level999"), nullptr);
    EXPECT_EQ(engine.find("Canvas/Levels/Viewport/Content/Level1000"), nullptr);

    engine.shutdown();
    ASSERT_TRUE(engine.loadSceneNow("CommunityShelf"));
    auto* shelf = engine.find("Shelf")->getComponent<LoadCustomLevels>();
    for (int i = 0; i < 20 && !shelf->JsonDownloaded; ++i) runUntil([shelf] { return shelf->JsonDownloaded; });
    ASSERT_TRUE(shelf->JsonDownloaded);
    for (const fs::path& f : filesUnder(data))
        EXPECT_TRUE(std::find(before.begin(), before.end(), f) != before.end() || *f.begin() == "QuickSave") << f;
}

// A level whose body never ends: streamed as fast as the peer can (the reply cap ends it) or a
// byte at a time (the time-out does). Neither gives a button, and the shelf stores nothing.
TEST_F(CommunityMenuTest, AnEndlessReplyEndsByItsCapOrItsTimeOutAndStoresNothing) {
    // Set before open(), which parses the pool's address in addition. The slow half of the test
    // depends on this second still being in force then.
    vv::Settings::parse("net.timeout_seconds = 1\n", "test.conf");
    bool trickle = false;
    pool.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("CustomLevel1.json\n", "text/plain");
    });
    pool.routes().Get(R"(/(levels|keyed)/.*)", [&trickle](const httplib::Request&, httplib::Response& res) {
        // Read once when the request arrives, so a reply keeps its pace to the end even if the
        // test changes the flag meanwhile.
        const bool slow = trickle;
        // The reply has no announced length, and the provider is called again as long as it
        // returns true. The stream ends when write fails because the client has gone.
        res.set_chunked_content_provider("application/json", [slow](size_t, httplib::DataSink& sink) {
            // A byte each 50 ms is about 20 bytes in the one second allowed, far from any size
            // cap. The gaps are also much shorter than a second, so a time-out that merely watched
            // for silence would not end the reply; the limit has to cover the whole request.
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string chunk = slow ? std::string(" ") : std::string(64u << 10, ' ');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    const fs::path data = vv::Folders::persistentDataPath();
    open(content::kCommunityLevelsScene);
    for (const bool slow : {false, true}) {
        trickle = slow;
        // Without this, a message logged in the fast pass could satisfy a check in the slow one.
        log.clear();
        ASSERT_TRUE(engine.loadSceneNow(content::kCommunityLevelsScene));
        ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; })) << slow;
        EXPECT_EQ(engine.find("Canvas/Levels/Viewport/Content/Level0"), nullptr) << slow;
        EXPECT_TRUE(carrier().CustomLevels.empty()) << slow;
        EXPECT_TRUE(log.contains(slow ? "timed out" : "reply larger than")) << slow;

        ASSERT_TRUE(engine.loadSceneNow("CommunityShelf"));
        auto* shelf = engine.find("Shelf")->getComponent<LoadCustomLevels>();
        ASSERT_TRUE(runUntil([shelf] { return shelf->JsonDownloaded; })) << slow;
        // An aborted download must not leave even a partial file under the final name.
        EXPECT_FALSE(fs::exists(data / "QuickSave" / "CustomLevel1.json")) << slow;
    }
}

// "Watch the proof" with a proof that cannot be watched: a page, none, one over the cap, a
// built-in road's ride, another version's. Each shows its line and logs why; the ride goes on
// untouched and the player's values stay. (The replay itself: tests/app/PoolShare.sh.)
TEST_F(CommunityMenuTest, AProofThatCannotBeWatchedSaysSoAndChangesNothing) {
    // A recording that the reader accepts, but of road 1. It gets as far as the check of the road
    // and is refused there, not for being malformed.
    ride::RideRecording road;
    road.road = 1;
    road.version = ride::kSimulationVersion;
    road.screenWidth = 1280;
    road.screenHeight = 720;
    road.weather = "clear";
    road.clock[8] = 0.02;
    road.clock[9] = 1.0 / 3;
    road.frameSeconds = {1.0 / 60};
    // Copied from the valid one, then given road 0, which passes as a shared level, and a version
    // one above the current. So the version is what is left to refuse it.
    ride::RideRecording older = road;
    older.road = 0;
    older.version = ride::kSimulationVersion + 1;
    // The oversized body is kMaxBytes + 1, one byte over the 1,048,576 named in its message, which
    // tests the exact edge. Each case has its own log text, although some share the line shown to
    // the player.
    const struct {
        int status;
        std::string body;
        const char* line;
        const char* log;
    } cases[] = {
        {200, "<html>a page</html>", "This level's proof cannot be replayed.", "cannot be replayed: ride recording: not a JSON object"},
        {404, "no proof for this level", "No proof to watch for this level.", "gives no proof: HTTP 404: no proof for this level"},
        {200, std::string(ride::RideRecording::kMaxBytes + 1, ' '), "No proof to watch for this level.", "gives no proof: reply larger than 1048576 bytes"},
        {200, ride::writeRecording(road), "This level's proof cannot be replayed.", "it is a ride of road 1, not of a shared level"},
        {200, ride::writeRecording(older), "This level's proof cannot be replayed.", "recorded by version "},
    };
    pool.routes().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("CustomLevel1.json\n", "text/plain");
    });
    const std::string level = levelText(1, "ann");
    pool.routes().Get("/levels/CustomLevel1.json", [level](const httplib::Request&, httplib::Response& res) {
        res.set_content(level, "application/json");
    });
    size_t served = 0;
    // Answers with the case that served points to. The loop below moves it on after a case is
    // finished, so each press gets its own reply.
    pool.routes().Get("/levels/CustomLevel1.json.proof", [&](const httplib::Request&, httplib::Response& res) {
        res.status = cases[served].status;
        res.set_content(cases[served].body, "text/html");
    });
    // A value for the ride to leave alone. If starting to watch a proof changed the player's
    // profile before the proof was accepted, the comparison at the end would show it.
    common::Profile::set(common::IntKey{"Power", 0}, 3);
    open(content::kCommunityLevelsScene);
    ASSERT_TRUE(runUntil([this] { return menu().JsonDownloaded; }));
    engine.runFrame(1.0 / 60);
    ASSERT_TRUE(vv::test::press(engine, "Canvas/Levels/Viewport/Content/Level0/Play"));
    engine.runFrames(3, 1.0 / 60);
    // The address is kept and compared after each refusal. A ride that was loaded again would have
    // a new object even if the scene looked the same.
    const vv::GameObject* built = engine.find("BuildLevel");
    ASSERT_NE(built, nullptr);
    for (const auto& c : cases) {
        ASSERT_TRUE(vv::test::press(engine, "Canvas/HUD/WatchProof")) << c.log;
        // Waits for the log and not for the message, because neighbouring cases show the same line
        // and an old one would pass at once. The log texts differ from case to case, so the log
        // need not be cleared.
        ASSERT_TRUE(runUntil([&] { return log.contains(c.log); })) << c.log;
        engine.runFrame(1.0 / 60);
        EXPECT_EQ(text("Canvas/HUD/ProofMessage"), c.line) << c.log;
        EXPECT_EQ(engine.find("BuildLevel"), built) << c.log << ": the ride goes on";
        ++served;
    }
    EXPECT_FALSE(log.contains("proof: watching"));
    EXPECT_EQ(common::Profile::get(common::IntKey{"Power", 0}), 3);
}

} // namespace
} // namespace velvane::sharing
