// The builder's share button against a real HTTP peer: the count, the level form and the
// picture's multipart form as they arrive, the day stamp, the labels and icons, a press during
// an upload, and count or post replies that must send nothing more.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "builder/BuilderManager.h"
#include "builder/levelfile/LevelFile.h"
#include "common/DayStamp.h"
#include "common/Profile.h"
#include "content/scenes/BuilderScene.h"
#include "platform/config/Settings.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageCodec.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "sharing/SendEmailJson.h"
#include "tests/sharing/PoolGame.h"
#include "tests/support/Press.h"

namespace velvane::sharing {
namespace {

// The builder scene against a peer that records what arrives. Unlike the menu tests, the routes
// are the same for all tests, so SetUp starts the server and loads the scene; a test steers the
// replies through holdCount, countReply and postStatus.
class ShareUploadTest : public ::testing::Test, public PoolGame {
protected:
    void SetUp() override {
        vv::Settings::clear();
        vv::Folders::setPersistentDataPath(stores.folder() / "data");
        pool.routes().Get("/GetLevelsCount.php", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait below, so a request that is held back has already been
            // noted.
            ++counts;
            while (holdCount) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            res.set_content(countReply, "text/plain");
        });
        pool.routes().Post("/main.php", [this](const httplib::Request& req, httplib::Response& res) {
            // The handlers run on the server's threads, so both lists are filled under the lock. A
            // refused post is recorded as well, which lets a test see that it was sent.
            std::lock_guard lock(mutex);
            posts.push_back({req.get_param_value("name"), req.get_param_value("Data")});
            res.status = postStatus;
            res.set_content(postStatus == 200 ? "listed" : "no finish module", "text/plain");
        });
        pool.routes().Post("/preview", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const auto file = req.get_file_value("myimage");
            pictures.push_back({file.filename, file.content_type, file.content});
            res.set_content("picture kept", "text/plain");
        });
        pool.start();
        vv::Settings::parse("pool.url = " + pool.url("") + "\n", "test.conf");
        // Fixes the day at 7 March 2026, which gives the stamp 0703, day before month. With the
        // real clock the expected stamps would change daily.
        vv::clock::setSource(*vv::parseIso("2026-03-07T10:00:00"), [] { return 0.0; });
        engine.registerScene("Builder", content::buildBuilderScene);
        engine.registerScene("Levels", [](vv::Scene&) {});
        ASSERT_TRUE(engine.loadSceneNow("Builder"));
        engine.runFrames(2, 1.0 / 60);
        vv::Prefs::setString("login", "ann");
    }
    void TearDown() override {
        // Comes first: if a test stops early with the count still held, its handler would go on
        // looping and the server could not finish.
        holdCount = false;
        engine.shutdown();
        vv::clock::reset();
        vv::Folders::setPersistentDataPath({});
        vv::Settings::clear();
    }
    builder::BuilderManager& bm() const { return *engine.find("BuilderCamera")->getComponent<builder::BuilderManager>(); }
    SendEmailJson& upload() const { return *engine.find("SendMail")->getComponent<SendEmailJson>(); }
    void click(const std::string& path) { ASSERT_TRUE(vv::test::press(engine, "BuilderCanvas/" + path)); }
    // Chooses the module by name once, then presses Add for each copy, the way a player would
    // build.
    void add(const std::string& module, int times = 1) {
        bm().ChangeCurObject(bm().GetIndxByName(module));
        for (int i = 0; i < times; ++i) click("Add");
    }
    // Eleven modules, a coin, a power-up and the finish: fit to share. Saved in slot 1.
    void buildAndSave(bool withFinish = true) {
        add("straight", 9);
        add("Coin");
        add("Power");
        if (withFinish) add("finish");
        // Saving is part of the preparation, because the upload sends the slot's file and not what
        // stands in the builder.
        click("SaveLoad");
        click("Slots/Slot1/Save");
        engine.runFrames(4, 1.0 / 60);
    }
    // Frames until the upload and the picture are over, the server's replies pumped in.
    void share() {
        // The loop below runs at least ten frames, so it cannot leave before the picture routine
        // has created its ImageUploader, and at most 600, so a stuck upload fails the checks
        // instead of hanging the test.
        click("bShare");
        // The picture routine takes two frames before it sends.
        for (int i = 0; i < 600 && (i < 10 || upload().uploading() || engine.find("ImageUploader")); ++i) {
            net.pump(true);
            engine.runFrame(1.0 / 60);
        }
        // Takes in a last reply and gives finished objects two frames to go.
        net.pump(true);
        engine.runFrames(2, 1.0 / 60);
    }
    bool shown(const char* label) const {
        const vv::GameObject* o = engine.find("BuilderCanvas/SharePanel/" + std::string(label));
        // Active in the hierarchy, so a label counts as shown only while its panel is open too. A
        // label that does not exist counts as not shown.
        return o && o->activeInHierarchy();
    }
    std::string slotText() const {
        // Read in binary, because the test compares the posted level with the file byte for byte.
        std::ifstream in(builder::levelfile::slotFile(vv::Folders::persistentDataPath(), 1), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    struct Post {
        std::string name, data;
    };
    struct Picture {
        std::string name, type, bytes;
    };
    std::mutex mutex;
    std::atomic<int> counts = 0;
    std::atomic<bool> holdCount = false; // keeps an upload in flight for as long as a test needs
    // The blank and the line end belong to the test: the count must be read as 41 in spite of
    // them.
    std::string countReply = " 41\n";
    int postStatus = 200;
    std::vector<Post> posts;
    std::vector<Picture> pictures;
};

TEST_F(ShareUploadTest, TheSlotGoesUnderTheNextNumberWithItsPictureOnceADay) {
    buildAndSave();
    share();
    EXPECT_TRUE(shown("done"));
    EXPECT_FALSE(shown("wait"));
    EXPECT_EQ(common::Profile::lastShareLevelDate(), "0703");
    ASSERT_EQ(posts.size(), 1u);
    // The peer counts 41 levels, so the new one is 42. The picture below must carry the same
    // number, since the name is what joins the two.
    EXPECT_EQ(posts[0].name, "CustomLevel42.json");
    EXPECT_EQ(posts[0].data, slotText());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].name, "CustomLevel42.jpg");
    EXPECT_EQ(pictures[0].type, "image/jpg");
    // Reads just the header from the bytes that arrived, enough to show that they are a picture of
    // the expected size.
    const auto header = vv::ImageCodec::readHeader(
        {reinterpret_cast<const std::uint8_t*>(pictures[0].bytes.data()), pictures[0].bytes.size()});
    ASSERT_TRUE(header) << header.reason();
    EXPECT_EQ(header->width, 1280);
    EXPECT_EQ(header->height, 240);
    for (const char* line : {"form created ", "www created", "after yield w", "picture kept"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_EQ(engine.find("ImageUploader"), nullptr) << "the uploader's object goes with its request";

    // Again the same day: refused before any request.
    share();
    EXPECT_TRUE(shown("notready"));
    // Still one count request in total, so the second try ended before it reached the network.
    EXPECT_EQ(counts.load(), 1);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(ShareUploadTest, TheSameDayAYearLaterCountsAsTheSameDay) {
    // The stamp holds day and month without a year, so one left on 7 March of any year blocks that
    // day in each later year.
    common::Profile::set(common::keys::lastShareLevelDate, "0703");
    buildAndSave();
    share();
    EXPECT_TRUE(shown("notready"));
    EXPECT_EQ(counts.load(), 0);
}

TEST_F(ShareUploadTest, ALevelWithoutFinishShowsNotfitWithTheFirstIconACross) {
    buildAndSave(false);
    share();
    EXPECT_TRUE(shown("notfit"));
    EXPECT_EQ(counts.load(), 0);
    const auto icon = [this](const char* row) {
        return engine.find("BuilderCanvas/SharePanel/" + std::string(row))->getComponent<vv::Image>()->sprite;
    };
    // Each row is judged by itself: the missing finish gets the cross while the other three keep
    // their tick.
    EXPECT_EQ(icon("Finish"), upload().spriteNO);
    for (const char* row : {"Coins", "Power", "Modules"}) EXPECT_EQ(icon(row), upload().spriteOK) << row;
}

TEST_F(ShareUploadTest, ARefusedPostOrABadCountShowsErrorAndKeepsNoStamp) {
    buildAndSave();
    postStatus = 422;
    share();
    EXPECT_TRUE(shown("error"));
    EXPECT_TRUE(log.contains("HTTP 422: no finish module"));
    // "null" is what the profile gives when no stamp was set. A stamp written before the reply
    // came would block the player for the day after a failed upload.
    EXPECT_EQ(common::Profile::lastShareLevelDate(), "null");
    // Accepts posts again, so that in the loop the count alone can cause the error.
    postStatus = 200;
    // A page, a negative number, a number with letters behind it that must not pass as 42, one too
    // large for 32 bits, and an empty reply that must not pass as 0.
    for (const char* reply : {"<html>busy</html>", "-1", "42abc", "1000000000000", ""}) {
        countReply = reply;
        share();
        EXPECT_TRUE(shown("error")) << reply;
        // The one post is the refused one from above; a bad count must stop the upload before the
        // level is sent.
        EXPECT_EQ(posts.size(), 1u) << reply << ": nothing more is sent";
    }
    EXPECT_EQ(common::Profile::lastShareLevelDate(), "null");
}

TEST_F(ShareUploadTest, APressDuringAnUploadShowsWaitAndStartsNothing) {
    buildAndSave();
    // Holds the reply to the count, so the first upload is certain to be running at the second
    // press, whatever the speed of the machine.
    holdCount = true;
    click("bShare");
    ASSERT_TRUE(upload().uploading());
    click("bShare");
    EXPECT_TRUE(shown("wait"));
    holdCount = false;
    share(); // the second press of this one finds the first still running or done
    // Whether share() found the first upload running or finished, its press was turned away: by
    // the wait label or by the day stamp.
    EXPECT_EQ(counts.load(), 1);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(ShareUploadTest, ThePanelHidesItselfAfterTimeWait) {
    upload().showLabel("notready");
    // Stops 10 frames before the period ends. For a time_wait of 2 s these are 110 of 120 frames.
    engine.runFrames(static_cast<int>(upload().time_wait * 60) - 10, 1.0 / 60);
    upload().showLabel("wait"); // a label shown meanwhile does not restart the period
    // 20 frames lead 10 past the end of the first period. Had the second label started a new one,
    // the panel would still be open here.
    engine.runFrames(20, 1.0 / 60);
    EXPECT_FALSE(upload().panel->activeSelf());
    EXPECT_FALSE(shown("wait"));
    // Back at 0, so the next label gets a full period.
    EXPECT_EQ(upload().timer, 0);
}

} // namespace
} // namespace velvane::sharing
