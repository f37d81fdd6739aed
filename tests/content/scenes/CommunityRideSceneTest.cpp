// The community ride as the game builds it: the builder's start pieces, cart and rider at the
// builder's poses, the carrier's record cloned at its world poses from the builder's catalogue
// (unknown names skipped, rotation taken, scale not), the name lookup's order, a missing
// carrier or index, and the author line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "content/scenes/BuilderScene.h"
#include "content/scenes/CommunityRideScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Folders.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"
#include "ride/levelSelected.h"
#include "sharing/AuthorNameLevel.h"
#include "sharing/BuildCustomLevelsForGame.h"
#include "tests/support/TempStores.h"

namespace velvane::content {
namespace {

using common::CustomLevel;

// Values are copied out of the scene, so poses taken in the builder can still be compared after
// the community ride has been loaded.
struct Pose {
    std::string name;
    vv::Vector3 position;
    vv::Quaternion rotation;
};

// Member order matters: physics and input are built on the engine and so are destroyed before it,
// while the temporary stores are declared first and go last.
class CommunityRideSceneTest : public ::testing::Test {
protected:
    // The data path is set before a scene loads, so stored data lands in the temporary folder.
    // "Levels" is registered with an empty builder: the name exists without a menu being built.
    void SetUp() override {
        vv::Folders::setPersistentDataPath(stores.folder() / "data");
        engine.registerScene("Builder", buildBuilderScene);
        engine.registerScene(kCommunityRideScene, buildCommunityRideScene);
        engine.registerScene("Levels", [](vv::Scene&) {});
    }
    // The engine shuts down while the path still points at the temporary folder; clearing the path
    // first would leave objects that are still closing without it.
    void TearDown() override {
        engine.shutdown();
        vv::Folders::setPersistentDataPath({});
    }
    // The carrier has to hold its list before the load, because the scene builds from it. The
    // assignment replaces the whole list with one record, so 0 is the one index that finds it. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void play(const CustomLevel& level, int index = 0) {
        ride::levelSelected::carry(engine, index).CustomLevels = {level};
        ASSERT_TRUE(engine.loadSceneNow(kCommunityRideScene));
    }
    // The order is fixed, three named paths and then the children of "Level", because the caller
    // compares two results index by index. A scene holding all three paths must be loaded first.
    std::vector<Pose> poses() const {
        std::vector<Pose> out;
        for (const char* path : {"Level", "Dravo", "Dravo/Ben"}) {
            const vv::GameObject* o = engine.find(path);
            out.push_back({path, o->transform().position(), o->transform().rotation()});
        }
        for (const vv::GameObject* piece : engine.find("Level")->children())
            out.push_back({piece->name(), piece->transform().position(), piece->transform().rotation()});
        return out;
    }
    // Names come in child order, so a test can check both what was placed and the sequence in
    // which it was added.
    std::vector<std::string> levelNames() const {
        std::vector<std::string> names;
        for (const vv::GameObject* child : engine.find("Level")->children()) names.push_back(child->name());
        return names;
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

// The unknown name sits in the middle on purpose: "Coin" after it shows that a skipped record does
// not end the build. The first record carries a rotation and an uneven scale, so applying one and
// dropping the other can be told apart.
CustomLevel threeModules() {
    return CustomLevel("Mira", "levelName", "07.03.2026", 30, 1, 3,
                       {{"straight", {-10, 0, 0}, {0, 270, 0}, {2, 3, 4}},
                        {"nosuchmodule", {-20, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                        {"Coin", {-20, 0, 0}, {0, 0, 0}, {1, 1, 1}}});
}

// The community ride gets a record without modules, which leaves just the fixed pieces to compare
// with the builder's.
TEST_F(CommunityRideSceneTest, StartPiecesCartAndRiderStandWhereTheBuilderHasThem) {
    ASSERT_TRUE(engine.loadSceneNow("Builder"));
    const std::vector<Pose> builder = poses();
    play(CustomLevel("Mira", "levelName", "", 0, 0, 0, {}));
    const std::vector<Pose> community = poses();
    // The sizes are asserted before the loop because it indexes both lists with one counter.
    ASSERT_EQ(builder.size(), community.size());
    ASSERT_EQ(builder.size(), 5u); // the level parent, cart, rider and the two fixed pieces
    for (size_t i = 0; i < builder.size(); ++i) {
        EXPECT_EQ(builder[i].name, community[i].name);
        EXPECT_LT((builder[i].position - community[i].position).length(), 1e-5f) << builder[i].name;
        // A quaternion and its negative are the same rotation, hence the absolute value. For unit
        // quaternions it is the cosine of half the angle between them, so 1 - 1e-6 lets through
        // about 0.16°.
        EXPECT_GT(std::abs(vv::Quaternion::dot(builder[i].rotation, community[i].rotation)), 1 - 1e-6f) << builder[i].name;
    }
}

TEST_F(CommunityRideSceneTest, TheRecordIsClonedAtItsWorldPosesSkippingUnknownNames) {
    play(threeModules());
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(levelNames(), (std::vector<std::string>{"startNONEEDED", "start2NONEEDED", "straight", "Coin"}));
    // The number in the message is the position in the record, not a count of placed pieces: 0 and
    // 2 are logged, and 1 belongs to the skipped name.
    EXPECT_TRUE(log.contains("module - 0 - placed!"));
    EXPECT_TRUE(log.contains("Don't find module with name  - nosuchmodule"));
    EXPECT_FALSE(log.contains("module - 1 - placed!"));
    EXPECT_TRUE(log.contains("module - 2 - placed!"));
    EXPECT_TRUE(log.contains("level builded"));
    // Children 0 and 1 are the start pieces, so the first clone is child 2.
    const vv::GameObject& straight = engine.find("Level")->child(2);
    EXPECT_LT((straight.transform().position() - vv::Vector3{-10, 0, 0}).length(), 1e-5f);
    // 270° about the vertical: the module's running direction (−x) leaves the x–y plane.
    const vv::Vector3 along = straight.transform().rotation() * vv::Vector3{-1, 0, 0};
    const vv::Vector3 expected = vv::Quaternion::euler(0, 270, 0) * vv::Vector3{-1, 0, 0};
    EXPECT_LT((along - expected).length(), 1e-5f);
    // Turning (-1, 0, 0) by 270° about y leaves y at 0 and makes x = -cos 270° = 0, so the whole
    // length ends up on z. Had the rotation been dropped, x would still be -1.
    EXPECT_LT(std::abs(along.y), 1e-5f);
    EXPECT_LT(std::abs(along.x), 1e-5f);
    // The stored scale (2, 3, 4) is not applied.
    EXPECT_LT((straight.transform().localScale() - vv::Vector3{1, 1, 1}).length(), 1e-6f);
}

TEST_F(CommunityRideSceneTest, TheHudNamesTheAuthor) {
    play(threeModules());
    engine.runFrames(2, 1.0 / 60);
    const auto lines = engine.findObjectsOfType<sharing::AuthorNameLevel>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetAuthorName(), "Mira");
    // The leading line break is part of the expected text: the name stands on the second line of
    // the label.
    EXPECT_EQ(lines[0]->gameObject().getComponent<vv::Text>()->text, "\nMira");
    EXPECT_TRUE(log.contains("Author - Mira"));
    EXPECT_EQ(engine.find("Canvas/HUD/Level")->getComponent<vv::Text>()->text, "Community level") << "no road number";
}

// The loss is set through the static session manager, so the scene must be loaded and running
// first; the frames after it give the popup time to open.
TEST_F(CommunityRideSceneTest, ALossNamesTheRideNotARoad) {
    play(threeModules());
    engine.runFrames(2, 1.0 / 60);
    ride::SessionManager::instance->SetLooseStatus();
    engine.runFrames(2, 1.0 / 60);
    const vv::GameObject* line = engine.find("Canvas/PopupLoose/LevelNum");
    ASSERT_NE(line, nullptr) << "the loss popup is open";
    EXPECT_EQ(line->getComponent<vv::Text>()->text, "Community level");
}

// The scene is loaded directly and not through play(), which would create a carrier.
TEST_F(CommunityRideSceneTest, NoCarrierBuildsOnlyTheStartPieces) {
    ASSERT_TRUE(engine.loadSceneNow(kCommunityRideScene));
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(log.contains("level script NOT found"));
    EXPECT_EQ(levelNames().size(), 2u);
}

// The carrier exists here but its list holds one record, so index 3 points past the end. The
// closing "level builded" message must be missing as well.
TEST_F(CommunityRideSceneTest, AnIndexPastItsListBuildsOnlyTheStartPieces) {
    ride::levelSelected::carry(engine, 3).CustomLevels = {threeModules()};
    ASSERT_TRUE(engine.loadSceneNow(kCommunityRideScene));
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.find("Level")->childCount(), 2u);
    EXPECT_FALSE(log.contains("level builded"));
}

// The lookup asks whether a template's name contains the wanted one and returns an index into
// modules, or -1. "Long" passes over "ramp" and stops at 1.
TEST(BuildCustomLevelsForGame, TheFirstTemplateContainingTheNameWins) {
    vv::Engine engine;
    vv::GameObject& ramp = engine.createObject("ramp");
    vv::GameObject& rampLong = engine.createObject("rampLong");
    auto& build = engine.createObject("BuildLevel").addComponent<sharing::BuildCustomLevelsForGame>();
    build.modules = {vv::Ref<vv::GameObject>(ramp), vv::Ref<vv::GameObject>(rampLong)};
    EXPECT_EQ(build.FindModuleByName("ramp"), 0);
    EXPECT_EQ(build.FindModuleByName("Long"), 1);
    EXPECT_EQ(build.FindModuleByName("loop"), -1);
    // With the order swapped, "ramp" still gives 0, which is now "rampLong": the exact match at
    // index 1 loses to the earlier partial one. The order of modules therefore decides which piece
    // is cloned.
    build.modules = {vv::Ref<vv::GameObject>(rampLong), vv::Ref<vv::GameObject>(ramp)};
    EXPECT_EQ(build.FindModuleByName("ramp"), 0);
    // This test has no fixture, so it shuts its own engine down.
    engine.shutdown();
}

} // namespace
} // namespace velvane::content
