// Every label a player reads has a locale id with a text in both tables: the shipped tables
// load without a problem line and match id for id, and each text of the player's scenes
// (popups and templates too, and the composed labels once a ride ends) shows an id, unless it
// is a value with no letters ("0", "10/30", "+50").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/LocalizedText.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Localization.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"
#include "tests/support/TempStores.h"

namespace velvane::content {
namespace {

// The scenes a player meets, the ride last (its end is checked below); "Demo", "Backdrop" and
// "Boot" are tools.
const char* const kPlayerScenes[] = {"Levels", "SnapLab", "SnapVehicle", "Builder", "CommunityLevels", "mainScene"};

bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

void collect(vv::GameObject& o, const std::string& path, std::vector<std::string>& unlabelled) {
    if (const vv::Text* text = o.getComponent<vv::Text>()) {
        const vv::LocalizedText* said = o.getComponent<vv::LocalizedText>();
        if (said) {
            if (!vv::Localization::hasText(vv::Localization::kEnglish, said->id) ||
                !vv::Localization::hasText(vv::Localization::kRussian, said->id))
                unlabelled.push_back(path + " (id \"" + said->id + "\" has no text in a table)");
        } else if (hasLetters(text->text)) {
            unlabelled.push_back(path + " (\"" + text->text + "\")");
        }
    }
    for (vv::GameObject* child : o.children()) collect(*child, path + "/" + child->name(), unlabelled);
}

std::vector<std::string> unlabelledTexts(const vv::Scene& scene) {
    std::vector<std::string> unlabelled;
    for (vv::GameObject* root : scene.rootObjects()) collect(*root, root->name(), unlabelled);
    return unlabelled;
}

class LocaleCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        vv::Localization::reset();
        registerScenes(engine);
    }
    void TearDown() override {
        engine.shutdown();
        vv::Localization::reset();
    }

    vv::test::TempStores stores;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

TEST_F(LocaleCoverageTest, BothTablesLoadCleanAndHaveEveryId) {
    vv::LogCapture log;
    const std::vector<std::string> ids = vv::Localization::ids();
    ASSERT_GT(ids.size(), 30u);
    for (const std::string& id : ids) {
        EXPECT_TRUE(vv::Localization::hasText(vv::Localization::kRussian, id)) << id;
        EXPECT_FALSE(vv::Localization::text(id, {"1"}).empty()) << id;
    }
    for (const vv::LogLine& line : log.lines()) ADD_FAILURE() << line.text;
}

TEST_F(LocaleCoverageTest, EveryTextOfThePlayersScenesHasAnId) {
    vv::Prefs::setInt("hearts", 3);
    for (const char* name : kPlayerScenes) {
        ASSERT_TRUE(engine.loadSceneNow(name)) << name;
        engine.runFrames(2, 1.0 / 60);
        for (const std::string& path : unlabelledTexts(engine.activeScene())) ADD_FAILURE() << name << ": " << path;
    }
    // The composed labels of a ride's end.
    ride::SessionManager::instance->SetWinStatus();
    engine.runFrame(1.0 / 60);
    for (const std::string& path : unlabelledTexts(engine.activeScene())) ADD_FAILURE() << "won ride: " << path;
}

TEST_F(LocaleCoverageTest, RussianRelabelsTheMenuAtOnce) {
    vv::Prefs::setInt("hearts", 3);
    ASSERT_TRUE(engine.loadSceneNow("Levels"));
    engine.runFrame(1.0 / 60);
    vv::Text& title = *engine.find("Canvas/Title")->getComponent<vv::Text>();
    EXPECT_EQ(title.text, "Choose a level");
    vv::Localization::setLanguage("Russian");
    EXPECT_EQ(title.text, "Выберите уровень");
    vv::Localization::setLanguage("English");
    EXPECT_EQ(title.text, "Choose a level");
}

// The advert service's video speaks the game's words, in the current language.
TEST_F(LocaleCoverageTest, TheAdvertVideoSpeaksRussian) {
    vv::Prefs::setInt("hearts", 3);
    ASSERT_TRUE(engine.loadSceneNow("Levels"));
    engine.runFrames(70, 1.0 / 60); // the video loads in 1 s
    vv::Localization::setLanguage("Russian");
    ASSERT_TRUE(vv::RewardedAds::isReady("rewardedVideo"));
    vv::RewardedAds::show("rewardedVideo");
    engine.runFrame(1.0 / 60);
    const auto shown = [this](const char* path) { return engine.find(path)->getComponent<vv::Text>()->text; };
    EXPECT_EQ(shown("AdvertOverlay/Video/Line"), "Быстрее по трассе. Дальше в полёте.");
    EXPECT_EQ(shown("AdvertOverlay/Close/Text"), "Пропустить");
    engine.runFrames(15 * 60 + 6, 1.0 / 60);
    EXPECT_EQ(shown("AdvertOverlay/Close/Text"), "Закрыть");
    vv::Localization::setLanguage("English");
    EXPECT_EQ(shown("AdvertOverlay/Close/Text"), "Close");
    EXPECT_EQ(shown("AdvertOverlay/Video/Title"), "Velvane");
}

} // namespace
} // namespace velvane::content
