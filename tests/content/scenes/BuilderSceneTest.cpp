// The level builder as the game builds it, on real snapping, physics and files: the chain grown
// by snapping, the budgets, undo, the counters, saving and loading slots (the file's members,
// order and types, the picture), bad slot files, the test-ride levels and the move mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "builder/BuilderManager.h"
#include "builder/LoadJsonLevel.h"
#include "builder/SmallComponents.h"
#include "builder/levelfile/LevelFile.h"
#include "common/Profile.h"
#include "common/Rounding.h"
#include "content/scenes/BuilderScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ImageCodec.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ride/DravoController.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"
#include "tests/support/BadFiles.h"
#include "tests/support/TempStores.h"

namespace velvane::content {
namespace {

using builder::BuilderManager;

// Drives the builder as a player would, by pressing buttons found by their path, and then reads
// the canvas texts, the manager's fields and the files. The order of the members matters: the
// stores and the log are built before the engine and outlive it, while physics and input take the
// engine by reference and so must be declared after it.
class BuilderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Slot files go into a data folder under the temporary stores, so a test starts without
        // slots and leaves none behind in the real data folder.
        vv::Folders::setPersistentDataPath(stores.folder() / "data");
        engine.registerScene("Builder", buildBuilderScene);
        engine.registerScene("SnapTest", buildSnapTestScene);
        engine.registerScene("Levels", [](vv::Scene&) {});
    }
    void TearDown() override {
        // Members are destroyed only after TearDown, so the engine shuts down while physics, input
        // and the stores still exist. The path is cleared last, so anything saved during shutdown
        // still goes to the temporary folder.
        engine.shutdown();
        vv::Folders::setPersistentDataPath({});
    }
    // Loads the scene at once and runs two frames so that start-up work is done before the test
    // looks. A failed assertion here leaves only this helper, not the test that called it.
    void load(const char* scene = "Builder") {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        engine.runFrames(2, 1.0 / 60);
    }
    // Looked up on each call rather than stored, so no reference is kept across a scene load.
    BuilderManager& bm() const { return *engine.find("BuilderCamera")->getComponent<BuilderManager>(); }
    vv::GameObject& level() const { return *engine.find("Level"); }
    // Presses the button directly, without a pointer event, then runs one frame so that work put
    // off to the frame is done when the caller checks.
    void click(const std::string& path) {
        vv::GameObject* o = engine.find("BuilderCanvas/" + path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<vv::Button>()->press();
        engine.runFrame(1.0 / 60);
    }
    // Chooses the module from the palette (turning to its page) and adds it.
    void add(const std::string& module, int times = 1) {
        const int index = bm().GetIndxByName(module);
        ASSERT_GE(index, 0) << module;
        bm().ChangeCurObject(index);
        // The count is of presses, not of modules placed: a press that a budget refuses adds
        // nothing, which lets a test ask for one too many.
        for (int i = 0; i < times; ++i) click("Add");
    }
    std::string text(const std::string& path) const {
        const vv::GameObject* o = engine.find(path);
        // A missing object shows up as a plain text mismatch instead of ending the run on a null
        // pointer.
        return o ? o->getComponent<vv::Text>()->text : "<absent>";
    }
    std::vector<std::string> levelNames() const {
        std::vector<std::string> names;
        for (const vv::GameObject* child : level().children()) names.push_back(child->name());
        return names;
    }
    std::filesystem::path slot(int s) const { return builder::levelfile::slotFile(vv::Folders::persistentDataPath(), s); }
    std::filesystem::path picture(int s) const {
        return builder::levelfile::slotPreview(vv::Folders::persistentDataPath(), s);
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

TEST_F(BuilderSceneTest, ModulesSnapIntoOneChainAndTheCountersFollow) {
    load();
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"startNONEEDED", "start2NONEEDED"}));
    add("straight", 3);
    add("Coin");
    add("finish");
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"startNONEEDED", "start2NONEEDED", "straight", "straight",
                                                       "straight", "Coin", "finish"}));
    // Each module's entry meets the previous module's exit: the chain is linked by the engine.
    for (size_t i = 2; i < level().childCount(); ++i) {
        // In a module's Sockets, child 0 is the entry and child 1 the exit. The loop starts at 2
        // because the two start modules come with the scene.
        auto* entry = level().child(i).find("Sockets")->child(0).getComponent<snapping::SnapSocket>();
        ASSERT_TRUE(entry->isConnected()) << i;
        EXPECT_EQ(entry->socketConnectedTo->parentPiece(), level().child(i - 1).getComponent<snapping::SnapPiece>()) << i;
        EXPECT_LT((entry->attachPoint() - entry->socketConnectedTo->attachPoint()).length(), 1e-3f) << i;
    }
    EXPECT_EQ(text("BuilderCanvas/Coins"), "1/10");
    EXPECT_EQ(text("BuilderCanvas/Power"), "0/10");
    // The level has seven children, but the two start modules are not counted.
    EXPECT_EQ(text("BuilderCanvas/Modules"), "5");
    // The distance is the x of the last module, here the finish as child 6, rounded and then
    // negated.
    EXPECT_EQ(text("BuilderCanvas/Distance"), std::to_string(-common::nearest(level().child(6).transform().position().x)));
    EXPECT_EQ(bm().actions.size(), 5u);
    EXPECT_TRUE(log.contains("saved ActionHistory Add module - Coin pos- ("));
    EXPECT_EQ(log.count("select called for straight"), 3);
}

TEST_F(BuilderSceneTest, BudgetsRefuseTheEleventhCoinAndASecondFinishUntilUndone) {
    load();
    add("Coin", 9);
    EXPECT_EQ(text("BuilderCanvas/Coins"), "9/10");
    EXPECT_TRUE(bm().isCoinsEnough());
    add("Coin");
    EXPECT_EQ(text("BuilderCanvas/Coins"), "10/10");
    EXPECT_FALSE(bm().isCoinsEnough()) << "exactly maxCoins fails the share requirement";
    // The eleventh press must change nothing: ten coins stay ten, and no module is added.
    add("Coin");
    EXPECT_EQ(bm().curCoins, 10);
    EXPECT_EQ(bm().moduleCount(), 10);
    click("Undo");
    EXPECT_EQ(text("BuilderCanvas/Coins"), "9/10");

    add("finish");
    add("finish");
    // One coin was undone, so nine coins and the first finish make ten. An accepted second finish
    // would make eleven.
    EXPECT_EQ(bm().moduleCount(), 10) << "a second finish is refused";
    click("Undo");
    EXPECT_FALSE(bm().finishPlaced);
    add("finish");
    EXPECT_TRUE(bm().finishPlaced);
    EXPECT_EQ(levelNames().back(), "finish");
    // Nine coins and the finish are left, so the eleventh Undo finds nothing the player placed. It
    // must log that and leave the two start modules alone.
    for (int i = 0; i < 11; ++i) click("Undo");
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"startNONEEDED", "start2NONEEDED"}));
    EXPECT_TRUE(log.contains("last module"));
    EXPECT_EQ(bm().curCoins, 0);
    // Ten coins and two accepted finishes make the twelve records. The refused coin and the
    // refused finish left none, so the size of this list is not the number of modules in the
    // level.
    EXPECT_EQ(bm().actions.size(), 12u) << "undo removes no record";
}

TEST_F(BuilderSceneTest, UndoFreesTheSocketTheNextModuleTakes) {
    load();
    add("straight", 2);
    // Child 3 is the second straight. Its place is noted before it is undone, because the ramp
    // added later has to land on the same spot, and that needs the first straight's exit to be
    // free again.
    const vv::Vector3 second = level().child(3).transform().position();
    click("Undo");
    auto* exit = level().child(2).find("Sockets")->child(1).getComponent<snapping::SnapSocket>();
    EXPECT_FALSE(exit->isConnected());
    add("rampUp");
    EXPECT_EQ(levelNames().back(), "rampUp");
    EXPECT_LT((level().child(3).transform().position() - second).length(), 1e-3f);
}

TEST_F(BuilderSceneTest, ALastModuleWithoutAFreeSocketRefusesEveryAddition) {
    load();
    add("straight");
    // Its exit taken by a socket outside the level: no free socket is left on the last module.
    auto& elsewhere = engine.createObject("Elsewhere").addComponent<snapping::SnapSocket>();
    auto* exit = level().child(2).find("Sockets")->child(1).getComponent<snapping::SnapSocket>();
    // A link has two ends, so both sockets are pointed at each other, as they would be after
    // snapping.
    exit->socketConnectedTo = &elsewhere;
    elsewhere.socketConnectedTo = exit;
    // The first straight logged lines of its own. Clearing them leaves only what the refused
    // addition says.
    log.clear();
    const size_t before = level().childCount();
    add("straight");
    EXPECT_TRUE(log.contains("no free sockets, sorry"));
    EXPECT_EQ(level().childCount(), before);
}

TEST_F(BuilderSceneTest, TheLengthIsMinusTheNearestXHalvesToEven) {
    load();
    add("straight");
    struct Case {
        float x;
        const char* text;
    };
    // -122.5 rounds to the even -122 and shows as 122, while -123.5 rounds to -124 and shows as
    // 124. A last module on the positive side gives a negative length: 7.4 becomes 7 and shows as
    // -7.
    for (const Case c : {Case{-122.5f, "122"}, Case{-123.5f, "124"}, Case{7.4f, "-7"}}) {
        vv::GameObject& last = level().child(level().childCount() - 1);
        // The module is moved by hand and CalcDistance is called directly, with no frame in
        // between that could move it again before the text is read.
        last.transform().setPosition({c.x, 0, 0});
        bm().CalcDistance();
        EXPECT_EQ(text("BuilderCanvas/Distance"), c.text) << c.x;
    }
}

// Showing does not reuse a set that is already there: each call with true adds another [PREVIEW]
// child and a call with false removes just one. Callers therefore have to pair their shows and
// hides, or spheres stay behind.
TEST_F(BuilderSceneTest, TwoShowsMakeTwoPreviewSetsAndOneHideRemovesOne) {
    load();
    vv::GameObject& second = level().child(1);
    const auto sets = [&] {
        int n = 0;
        for (const vv::GameObject* child : second.children()) n += child->name() == "[PREVIEW]";
        return n;
    };
    EXPECT_EQ(sets(), 1) << "opening draws the selection's spheres";
    bm().DrawSocketsCubes(second, true);
    EXPECT_EQ(sets(), 2);
    bm().DrawSocketsCubes(second, false);
    EXPECT_EQ(sets(), 1);
    vv::GameObject* preview = second.find("[PREVIEW]");
    // One marker stands for each socket, in socket order: child 0 for the entry and child 1 for
    // the exit.
    ASSERT_EQ(preview->childCount(), 2u);
    EXPECT_EQ(preview->child(0).name(), "SocketPreviewCube");
    EXPECT_EQ(bm().target.get(), &preview->child(1)) << "the free (exit) socket is the camera's target";
    EXPECT_TRUE(log.contains("drawing cube state: True for: start2NONEEDED"));
}

TEST_F(BuilderSceneTest, SavingWritesTheLevelFileAndItsPictureAndReopeningShowsTheSlot) {
    load();
    // Set before saving, because the file takes its AuthorName from the stored login.
    vv::Prefs::setString("login", "ann");
    add("straight", 3);
    add("Coin");
    add("finish");
    click("SaveLoad");
    click("Slots/Slot2/Save");
    // The picture and its log line are checked below, so a few frames pass first to let the save
    // finish.
    engine.runFrames(4, 1.0 / 60);
    std::ifstream in(slot(2));
    // The ordered type keeps the members as they stand in the file. The plain json type would sort
    // them by key and hide a change of order.
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(in);
    std::vector<std::string> members;
    for (const auto& [key, value] : file.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"AuthorName", "LevelName", "AmountModules", "Date", "Length", "Coins",
                                                  "modules"}));
    EXPECT_EQ(file["AuthorName"], "ann");
    EXPECT_EQ(file["LevelName"], "levelName");
    EXPECT_TRUE(file["AmountModules"].is_number_integer());
    EXPECT_EQ(file["AmountModules"], 5);
    EXPECT_TRUE(file["Length"].is_number());
    EXPECT_EQ(file["Coins"], 1);
    ASSERT_EQ(file["modules"].size(), 5u);
    // The start modules are not stored, so the three straights take entries 0 to 2 and the coin is
    // entry 3.
    EXPECT_EQ(file["modules"][3]["name"], "Coin");
    std::vector<std::string> entry;
    for (const auto& [key, value] : file["modules"][0].items()) entry.push_back(key);
    EXPECT_EQ(entry, (std::vector<std::string>{"name", "pos", "rot", "scale"}));
    EXPECT_GE(file["modules"][0]["rot"]["x"].get<double>(), 0.0);
    EXPECT_EQ(file["Length"].get<float>(), std::stof(text("BuilderCanvas/Distance")));
    EXPECT_TRUE(log.contains("5 modules was succesfully saved!"));
    EXPECT_TRUE(log.contains("preview image saved to gallery"));
    EXPECT_TRUE(bm().ChangesSaved);
    EXPECT_EQ(bm().cur_level_indx, 2);

    const std::string jpeg = vv::test::readAll(picture(2));
    const auto header = vv::ImageCodec::readHeader({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()});
    ASSERT_TRUE(header) << header.reason();
    EXPECT_TRUE(header->jpeg);
    EXPECT_EQ(header->width, 1280);
    EXPECT_EQ(header->height, 240);

    // Saving closed the panel, so it is opened again to read the slot texts. The name shown is
    // built from the slot number, MyLevel2, although LevelName in the file is just levelName.
    click("SaveLoad");
    EXPECT_EQ(text("BuilderCanvas/Slots/Slot2/Picture/Text"),
              "Name: MyLevel2\n Date: " + file["Date"].get<std::string>() + "\n Distance: " + text("BuilderCanvas/Distance"));
    EXPECT_EQ(text("BuilderCanvas/Slots/Slot1/Picture/Text"), "\n---empty---");

    // Saving again replaces the file with the second level.
    click("Undo");
    click("Slots/Slot2/Save");
    EXPECT_TRUE(log.contains("file exist.....overwritting"));
    // Undo removed the finish, so the five modules of the first save have become four.
    EXPECT_EQ(builder::levelfile::readFile(slot(2))->AmountModules, 4);
    // A single entry means that saving twice left no temporary file or second copy beside the
    // slot. The picture is kept in another folder, or it would be counted here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(slot(2).parent_path()), {}), 1);
}

TEST_F(BuilderSceneTest, AFailedSaveSaysWhyAndNeitherClaimsSuccessNorAllowsSharing) {
    load();
    add("straight");
    std::filesystem::create_directories(vv::Folders::persistentDataPath());
    // A plain file now stands where the folder has to be, so creating the folder fails whatever
    // rights the user running the test has.
    std::filesystem::remove_all(vv::Folders::persistentDataPath() / "QuickSave");
    std::ofstream(vv::Folders::persistentDataPath() / "QuickSave") << "a file where the folder should be";
    click("SaveLoad");
    click("Slots/Slot1/Save");
    // Lets a success message or picture that arrives a few frames late still be caught by the
    // checks below.
    engine.runFrames(4, 1.0 / 60);
    EXPECT_TRUE(log.contains("level not saved: "));
    EXPECT_FALSE(log.contains("modules was succesfully saved!"));
    EXPECT_FALSE(log.contains("preview image saved to gallery"));
    EXPECT_FALSE(bm().ChangesSaved);
}

TEST_F(BuilderSceneTest, LoadingRebuildsTheChainBySnappingWhateverThePosesSay) {
    load();
    std::filesystem::create_directories(slot(3).parent_path());
    // The stored poses would tear the chain apart if they were used. Coin(Clone) has to load as
    // Coin and unknownPiece has to be skipped, so five entries give four modules after the two
    // start ones. The Coin(Clone) line needs its own raw-string delimiter, because the bracket and
    // quote that end the name would otherwise close the string.
    std::ofstream(slot(3))
        << R"({"AuthorName":"","LevelName":"levelName","AmountModules":5,"Date":"01/02/2026","Length":3,"Coins":2,"modules":[)"
           R"({"name":"rampUp","pos":{"x":500,"y":-40,"z":9},"rot":{"x":0,"y":90,"z":45}},)"
           R"j({"name":"Coin(Clone)","pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}},)j"
           R"({"name":"unknownPiece","pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}},)"
           R"({"name":"Coin","pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}},)"
           R"({"name":"finish","pos":{"x":1,"y":2,"z":3},"rot":{"x":0,"y":0,"z":0}}]})";
    // These two are placed first so that loading is seen to replace the level and not to extend
    // it: neither name is left afterwards, and the power count falls back to 0.
    add("Power");
    add("straight");
    click("SaveLoad");
    click("Slots/Slot3/Load");
    engine.runFrames(2, 1.0 / 60);
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"startNONEEDED", "start2NONEEDED", "rampUp", "Coin", "Coin", "finish"}));
    EXPECT_TRUE(log.contains("Don't find module with name  - unknownPiece"));
    EXPECT_TRUE(bm().finishPlaced);
    EXPECT_EQ(bm().curCoins, 2);
    EXPECT_EQ(bm().curPower, 0);
    EXPECT_TRUE(bm().ChangesSaved);
    EXPECT_EQ(bm().cur_level_indx, 3);
    EXPECT_FALSE(engine.find("BuilderCanvas/Slots"));
    auto* entry = level().child(2).find("Sockets")->child(0).getComponent<snapping::SnapSocket>();
    EXPECT_TRUE(entry->isConnected());
    EXPECT_LT(std::abs(level().child(2).transform().position().z), 1e-3f) << "the stored pose is not used";
}

TEST_F(BuilderSceneTest, ASlotThatCannotBeReadLeavesTheLevelAsItWas) {
    load();
    add("straight", 2);
    // The extra cases are five MiB of blanks (5 << 20 bytes), a byte-order mark before valid JSON,
    // a count of 3 over an empty list, and 1e999, which is beyond the range of a double.
    const auto cases = vv::test::badFiles(
        R"({"AuthorName":"","LevelName":"levelName","AmountModules":1,"Date":"","Length":3,"Coins":0,"modules":[{"name":"rampUp","pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0}}]})",
        {{"five MiB", std::string(5u << 20, ' ')},
         {"byte-order mark", "\xEF\xBB\xBF{\"AmountModules\":0,\"modules\":[]}"},
         {"count beyond entries", R"({"AmountModules":3,"modules":[]})"},
         {"non-finite length", R"({"AmountModules":0,"modules":[],"Length":1e999})"}});
    auto all = cases;
    // A fifo with no writer blocks a plain open for reading, so a loader that did not turn it away
    // first would hang here instead of failing.
    all.push_back({"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }});
    for (const vv::test::BadFile& bad : all) {
        // Clears whatever the previous case left, be it a file, a folder or a fifo, so that the
        // next one can be written under the same name.
        std::filesystem::remove_all(slot(1));
        std::filesystem::create_directories(slot(1).parent_path());
        bad.write(slot(1));
        log.clear();
        // Taken again for each case, so one case that did change the level does not make the later
        // ones fail as well.
        const auto before = levelNames();
        engine.find("LoadJsonLevel")->getComponent<builder::LoadJsonLevel>()->LoadLevel(1);
        EXPECT_EQ(levelNames(), before) << bad.name;
        EXPECT_TRUE(log.contains("level not loaded: " + slot(1).string() + ": ")) << bad.name;
        EXPECT_EQ(bm().curCoins, 0) << bad.name;
    }
}


TEST_F(BuilderSceneTest, TestRideLevelsStayWithinZeroToFiveAndEachRideStartsWithThem) {
    // Stored before the scene loads, so the 0 read below shows that opening the builder overwrites
    // an older level.
    vv::Prefs::setInt("PowerD", 3);
    load();
    EXPECT_EQ(common::Profile::powerD(), 0) << "opening the builder starts from level 0";
    // Six presses on a range that ends at 5, so the last one must have no effect. The single
    // StabilizerDown further on tests the other end, at 0.
    for (int i = 0; i < 6; ++i) click("PowerUp");
    EXPECT_EQ(common::Profile::powerD(), 5);
    EXPECT_EQ(text("BuilderCanvas/PowerLevel"), "5");
    click("StabilizerDown");
    EXPECT_EQ(common::Profile::stabilizerD(), 0);
    for (int i = 0; i < 3; ++i) click("StabilizerUp");
    click("TestRide");
    auto* cart = engine.find("Dravo")->getComponent<ride::DravoController>();
    EXPECT_EQ(cart->PowerLevel, 5);
    EXPECT_FLOAT_EQ(cart->power, 225);
    // A moving body needs a mass above zero, so the reduction has a floor: 600 - 600 would be 0,
    // and 600 / 4 = 150 is used instead.
    const float mass = engine.find("Dravo")->getComponent<vv::Rigidbody>()->mass();
    EXPECT_FLOAT_EQ(mass, 150) << "600 kg less 600 would be nothing: a quarter of the base stays";
    EXPECT_FALSE(engine.find("BuilderCanvas")) << "the builder's screen hides for the ride";
    EXPECT_TRUE(engine.find("Canvas/HUD"));
}

TEST_F(BuilderSceneTest, TheMoveModeCarriesTheSelectionAndLeavingReleasesWhatItCarried) {
    load();
    add("straight", 2);
    // Keeps hold of the second straight itself, because the selection moves to another module
    // before it is put down.
    vv::GameObject& carried = *bm().SelObj;
    click("Move");
    EXPECT_EQ(carried.parent(), engine.find("BuilderCamera"));
    EXPECT_TRUE(engine.find("BuilderCanvas/Move/frame_green"));
    const vv::Vector3 camera = engine.find("BuilderCamera")->transform().position();
    // The carried module is now a child of the camera and moves with it, so a camera following it
    // would never arrive. Twenty frames are enough for such a drift to show.
    engine.runFrames(20, 1.0 / 60);
    EXPECT_LT((engine.find("BuilderCamera")->transform().position() - camera).length(), 1e-4f)
        << "the camera does not chase what it carries";
    bm().SelectObject(level().child(2));
    click("Move");
    // What was carried ends with no parent at all and does not return to the level, while the
    // newly selected module keeps its place there.
    EXPECT_EQ(carried.parent(), nullptr) << "what was carried is put down, whatever is selected now";
    EXPECT_EQ(level().child(2).parent(), &level());
    EXPECT_FALSE(engine.find("BuilderCanvas/Move/frame_green"));
}

TEST_F(BuilderSceneTest, PalettePagesTurnWithinTheirRange) {
    load();
    auto& pages = *engine.find("BuilderCanvas")->getComponent<builder::builderUI>();
    const int count = static_cast<int>(bm().AllModules.size());
    // Adding 5 before dividing rounds up, so a page that is only partly filled still counts: 13
    // modules would need 18 / 6 = 3 pages.
    ASSERT_EQ(static_cast<int>(pages.pages.size()), (count + 5) / 6) << "pages of six";
    click("PrevPage");
    EXPECT_EQ(pages.curPage, 0);
    EXPECT_TRUE(engine.find("BuilderCanvas/Palette/Page0/straight"));
    // There are at least as many presses as pages, so the final ones come when the last page is
    // already showing and must not go past it.
    for (int i = 0; i < count; ++i) click("NextPage");
    const int last = static_cast<int>(pages.pages.size()) - 1;
    EXPECT_EQ(pages.curPage, last);
    EXPECT_TRUE(engine.find("BuilderCanvas/Palette/Page" + std::to_string(last) + "/finish")) << "the kit's order";
    // A page that is not showing cannot be found by its path, so this proves that the first page
    // was put away.
    EXPECT_FALSE(engine.find("BuilderCanvas/Palette/Page0"));
}

TEST_F(BuilderSceneTest, TheSnapHarnessAddsOnlyForAnIndexOfItsModules) {
    load("SnapTest");
    auto& field = *engine.find("Canvas/Field")->getComponent<vv::InputField>();
    // 3x must not be read as 3, 99999999999 does not fit an int, and 99 is a valid number but lies
    // beyond the modules. Each must leave just the two modules the scene starts with.
    for (const char* bad : {"", "abc", "3x", "-1", "99999999999", "99"}) {
        field.setText(bad);
        engine.find("Canvas/Add")->getComponent<vv::Button>()->press();
        engine.runFrame(1.0 / 60);
        EXPECT_EQ(engine.find("Level")->childCount(), 2u) << bad;
    }
    field.setText("3");
    engine.find("Canvas/Add")->getComponent<vv::Button>()->press();
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(engine.find("Level")->childCount(), 3u);
    vv::GameObject& added = engine.find("Level")->child(2);
    // Ties index 3 to rampDown, so reordering the harness's modules fails here.
    EXPECT_EQ(added.name(), "rampDown");
    EXPECT_TRUE(added.find("Sockets")->child(0).getComponent<snapping::SnapSocket>()->isConnected());
}

} // namespace
} // namespace velvane::content
