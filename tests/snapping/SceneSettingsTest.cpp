/*
 * Covers the scene-wide settings that pieces rely on, along with version numbers and ancestor
 * lookups. Creating a piece looks up the settings and makes a default object when there is none,
 * so the tests create modules and then inspect the log, the scene and the scale each piece
 * received.
 */
#include "SnapFixture.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapEngineFixes.h"
#include "snapping/Version.h"

namespace velvane::snapping::test {
namespace {

class SceneSettingsTest : public SnapFixture {};

constexpr const char* kMissing = "Joinery: missing sceneData ... probably never created before, creating a default "
                                 "sceneData and adding to Scene";
constexpr const char* kEnabled = "*** Joinery: debug messages ENABLED";

TEST_F(SceneSettingsTest, TheFirstPieceOfAPlainSceneMakesTheSettingsOnce) {
    module("A");
    module("B");
    int made = 0;
    engine.forEachActiveObject([&](vv::GameObject& o) { made += o.name() == "Joinery SceneData"; });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(logs.count(kMissing), 1);
    EXPECT_EQ(logs.count(kEnabled), 1);
    EXPECT_TRUE(JoineryScene::sceneData().showDebugMessages);
    EXPECT_EQ(module("C").editor_ScaleSockets, 1.0f);
}

TEST_F(SceneSettingsTest, ASceneOwnSettingsAreFoundAndANewOneTakesOver) {
    vv::GameObject& settings = engine.createObject("Settings");
    // The object is inactive while its fields are set, so the component wakes with debug messages
    // already off. Activating it first would let it start with the defaults and could log the
    // enabled message.
    settings.setActive(false);
    JoineryScene& own = settings.addComponent<JoineryScene>();
    own.showDebugMessages = false;
    own.socketMeshDefaultScale = 0.25f;
    settings.setActive(true);
    EXPECT_EQ(&JoineryScene::sceneData(), &own);
    EXPECT_EQ(module("A").editor_ScaleSockets, 0.25f);
    EXPECT_FALSE(logs.contains(kMissing));
    EXPECT_FALSE(logs.contains(kEnabled));
    engine.destroyImmediate(settings);
    // With its settings object destroyed, the scene counts as having none, so the next piece
    // triggers the default creation.
    module("B");
    EXPECT_EQ(logs.count(kMissing), 1);
}

TEST(Version, OrdersPrintsAndHashes) {
    EXPECT_EQ(Version(2, 1).ToString(), "2.1");
    EXPECT_EQ(Version(2, 1, 3).ToString(), "2.1p3");
    EXPECT_EQ(Version(2, 1, 3).StringMajorMinorOnly(), "2.1");
    EXPECT_EQ(Version(4).ToString(), "4.0");
    EXPECT_TRUE(Version(2, 1, 3) < Version(2, 2, 0));
    EXPECT_TRUE(Version(3, 0, 0) > Version(2, 9, 9));
    EXPECT_FALSE(Version(2, 1) < Version(2, 1, 0));
    EXPECT_EQ(Version(2, 1), Version(2, 1, 0));
    EXPECT_NE(Version(2, 1), Version(2, 1, 1));
    // The hash is major * 10000000 + minor * 1000 + patch: 20000000 + 1000 + 3. Major 214 still
    // fits in an int, while 215 gives 2150000000, which wraps to -2144967296.
    EXPECT_EQ(Version(2, 1, 3).hash(), 20001003);
    EXPECT_EQ(Version(214, 7, 483).hash(), 2140007483);
    EXPECT_EQ(Version(215).hash(), static_cast<int>(2150000000u)) << "wraps around past the int range";
}

TEST_F(SceneSettingsTest, AncestorWalksFindTheNearestOwner) {
    SnapPiece& p = module("P");
    // The piece is two levels above surface, so looking only at the direct parent would miss it.
    vv::GameObject& surface = engine.createObject("surface", &engine.createObject("mesh", &p.gameObject()));
    EXPECT_EQ(SnapEngineFixes::firstComponentOnAncestor<SnapPiece>(surface), &p);
    EXPECT_EQ(SnapEngineFixes::firstAncestorWithComponent<SnapPiece>(surface), &p.gameObject());
    EXPECT_EQ(SnapEngineFixes::firstComponentOnAncestor<SnapGroup>(surface), nullptr);
    EXPECT_EQ(SnapEngineFixes::firstAncestorWithComponent<SnapGroup>(surface), nullptr);
}

} // namespace
} // namespace velvane::snapping::test
