// The settings as the game builds them, on the real store and the real scenes: the silent
// first start, one music object for the run however the scenes follow each other, the two
// pairs of sound keys, the language and its flags, the quality in the next ride, and stored
// values or scene pieces that are wrong or missing.
#include <gtest/gtest.h>

#include <string>

#include "content/Scenes.h"
#include "economy/GraphicSettings.h"
#include "economy/MenuSoundButtons.h"
#include "economy/SetLanguage.h"
#include "economy/SoundSettings.h"
#include "economy/SoundSettingsUI.h"
#include "economy/backgroundMusic.h"
#include "economy/soundStatus.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/services/Localization.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/Collector.h"
#include "ride/SetGraphicSettings.h"
#include "tests/support/TempStores.h"

namespace velvane::economy {
namespace {

using vv::Prefs;

// Loads the registered scenes on temporary stores, presses buttons and moves sliders, then reads
// the stored keys, the audio state and the labels. The sound object outlives scene loads, while
// panels and buttons belong to the current scene, so the tests look widgets up again by path.
// Sound is governed by two separate pairs of keys, soundON with musicON and sound_on with
// music_on, and much of the checking is about which control writes which pair. Language and
// listener volume are process-wide and are set anew for each test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vv::Localization::reset();
        vv::Localization::setLanguage("English");
        // Starts loud on purpose, so a volume of 0 after the first load is the work of the
        // settings code and not a leftover.
        vv::AudioListener::setVolume(1);
        content::registerScenes(engine);
        Prefs::setInt("InfoViewedNew", 1);
        Prefs::setString("EveryDayHearts", "2099-01-01"); // no daily notice over the menu
        Prefs::setInt("hearts", 5);
    }
    void TearDown() override {
        // Shut down here while physics and input still exist; as later members they are destroyed
        // before the engine.
        engine.shutdown();
        vv::Localization::reset();
    }
    void load(const char* scene) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        // A few frames let the new scene's components start before a test reads them.
        engine.runFrames(3, 1.0 / 60);
    }
    // Presses the button component directly, without a pointer position or input event, then runs
    // two frames so that the results are visible to the caller.
    void click(const std::string& path) {
        vv::GameObject* o = engine.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<vv::Button>()->press();
        engine.runFrames(2, 1.0 / 60);
    }
    // Neither the object nor the component is checked, so the path must already resolve; the tests
    // open the settings panel first.
    vv::Slider& slider(const std::string& path) { return *engine.find(path)->getComponent<vv::Slider>(); }
    // Valid only once a scene with the sound object has been loaded.
    SoundSettings& live() { return *SoundSettings::instance; }

    vv::test::TempStores stores;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
};

TEST_F(SettingsTest, AFreshInstallStartsSilentAndOpeningTheControlsChangesNothing) {
    load("Levels");
    ASSERT_TRUE(SoundSettings::instance);
    EXPECT_EQ(vv::AudioListener::volume(), 0);
    ASSERT_TRUE(live().aus);
    EXPECT_TRUE(live().aus->mute);
    EXPECT_TRUE(live().aus->isPlaying()) << "the track runs, muted";
    click("Canvas/OpenSettings");
    // Half a second with the panel open gives its sliders time to report their initial values,
    // which must not be stored as if the player had chosen them.
    engine.runFrames(30, 1.0 / 60);
    EXPECT_EQ(slider("Canvas/Settings/Music").value(), 0);
    EXPECT_EQ(slider("Canvas/Settings/Sound").value(), 0);
    // With no stored Quality the level is 2, shown as High, and the key stays absent.
    EXPECT_EQ(slider("Canvas/Settings/Quality").value(), 2);
    EXPECT_EQ(engine.find("Canvas/Settings/QualityName")->getComponent<vv::Text>()->text, "High");
    for (const char* key : {"soundON", "musicON", "Quality"}) EXPECT_FALSE(Prefs::hasKey(key)) << key;
    EXPECT_EQ(Prefs::getInt("sound_on"), 1) << "the kit's keys are set to 1 when the menu starts";
    EXPECT_EQ(Prefs::getInt("music_on"), 1);
    EXPECT_EQ(vv::AudioListener::volume(), 0) << "still silent";
}

TEST_F(SettingsTest, OneMusicObjectForTheRunWhateverTheScenesAndTheirOrder) {
    load("mainScene"); // a ride first, as --level starts
    ASSERT_TRUE(SoundSettings::instance);
    // Kept as a plain pointer to compare identity: after each load the live instance must be this
    // very object.
    SoundSettings* first = SoundSettings::instance.get();
    const auto track = first->aus->clip;
    ASSERT_TRUE(track && track->loaded());
    for (const char* scene : {"Levels", "mainScene", "Levels"}) {
        vv::LogCapture log;
        load(scene);
        EXPECT_EQ(SoundSettings::instance.get(), first) << scene;
        EXPECT_EQ(first->aus->clip, track) << "the music goes on without a break";
        EXPECT_TRUE(first->aus->isPlaying());
        // A loaded scene must not leave a second sound object beside the one that survived.
        EXPECT_EQ(engine.findObjectsOfType<SoundSettings>().size(), 1u) << scene;
        EXPECT_EQ(engine.findObjectsOfType<backgroundMusic>().size(), 1u) << scene;
        // The surviving object points at a panel owned by a scene, so each load has to give it the
        // new scene's panel in place of the old one.
        EXPECT_EQ(&first->settings->scene(), &engine.activeScene()) << "the panel of this scene was handed over";
    }
    click("Canvas/OpenSettings");
    EXPECT_TRUE(engine.find("Canvas/Settings"));
}

TEST_F(SettingsTest, TheSlidersSwitchSoundAndMusicApartTheOneSwitchBothTogether) {
    load("Levels");
    click("Canvas/OpenSettings");
    engine.runFrames(2, 1.0 / 60);
    // The music slider acts on the source's mute and the sound slider on the listener volume, so
    // music can be switched on while the listener is still at 0.
    slider("Canvas/Settings/Music").setValue(1);
    EXPECT_EQ(Prefs::getInt("musicON"), 1);
    EXPECT_FALSE(live().aus->mute);
    EXPECT_EQ(vv::AudioListener::volume(), 0) << "music alone";
    slider("Canvas/Settings/Sound").setValue(1);
    EXPECT_EQ(Prefs::getInt("soundON"), 1);
    EXPECT_EQ(vv::AudioListener::volume(), 1);
    engine.runFrames(2, 1.0 / 60);
    // The switch shows its state by which of its two children can be found.
    EXPECT_TRUE(engine.find("Canvas/Settings/AllSound/On"));
    EXPECT_FALSE(engine.find("Canvas/Settings/AllSound/Off"));

    // The one switch turns off the listener and both mutes and disables the music source, but
    // stores only soundON. Because musicON stays 1, the second press can bring the music back.
    click("Canvas/Settings/AllSound");
    EXPECT_EQ(Prefs::getInt("soundON"), 0);
    EXPECT_EQ(Prefs::getInt("musicON"), 1) << "the one switch leaves musicON";
    EXPECT_EQ(vv::AudioListener::volume(), 0);
    EXPECT_TRUE(live().aus->mute);
    EXPECT_FALSE(live().aus->enabled());
    EXPECT_TRUE(engine.find("Canvas/Settings/AllSound/Off"));
    click("Canvas/Settings/AllSound");
    EXPECT_EQ(vv::AudioListener::volume(), 1);
    EXPECT_TRUE(live().aus->enabled() && !live().aus->mute);

    load("mainScene");
    EXPECT_EQ(vv::AudioListener::volume(), 1) << "the stored keys hold in the next scene";
    EXPECT_FALSE(live().aus->mute);
}

TEST_F(SettingsTest, TheKitButtonsKeepTheirOwnKeysAndTheMusicButtonFades) {
    // This is the other pair of keys; musicON is left unset, and the test checks that the button
    // does not create it.
    Prefs::setInt("music_on", 1);
    load("Levels");
    vv::AudioSource& music = *live().aus;
    click("Canvas/MusicButton/Button");
    EXPECT_EQ(Prefs::getInt("music_on"), 0);
    EXPECT_FALSE(Prefs::hasKey("musicON"));
    // One second of frames is enough for the fade to reach its end, so the volume is compared
    // exactly. The fade works on the source's volume, not on its mute flag.
    engine.runFrames(60, 1.0 / 60);
    EXPECT_EQ(music.volume, 0) << "faded out";
    EXPECT_TRUE(engine.find("Canvas/MusicButton/Button/Off"));
    click("Canvas/MusicButton/Button");
    engine.runFrames(60, 1.0 / 60);
    EXPECT_EQ(music.volume, 1);

    click("Canvas/SoundButton/Button");
    EXPECT_EQ(Prefs::getInt("sound_on"), 0);
    EXPECT_EQ(vv::AudioListener::volume(), 0);
    click("Canvas/OpenSettings");
    vv::Slider& volume = slider("Canvas/Settings/Volume");
    EXPECT_EQ(volume.value(), 0) << "SoundManager shows sound_on";
    // This slider and the kit's sound button share sound_on, so raising it from 0 to 1 must change
    // the key, the listener and the button's picture together.
    volume.setValue(1);
    EXPECT_EQ(Prefs::getInt("sound_on"), 1);
    EXPECT_EQ(vv::AudioListener::volume(), 1);
    EXPECT_TRUE(engine.find("Canvas/SoundButton/Button/On")) << "the kit's button turned with it";
}

TEST_F(SettingsTest, LanguageButtonsRelabelAndFlagTheStoredLanguageAppliesInTheNextScene) {
    load("Levels");
    EXPECT_EQ(Prefs::getString("lang"), "English") << "the default, stored";
    click("Canvas/OpenSettings");
    click("Canvas/Settings/Russian");
    EXPECT_EQ(Prefs::getString("lang"), "Russian");
    // The title changes in the scene that is already open, without another load.
    EXPECT_EQ(engine.find("Canvas/Title")->getComponent<vv::Text>()->text, "Выберите уровень");
    EXPECT_TRUE(engine.find("Canvas/Settings/FlagRussian"));
    EXPECT_FALSE(engine.find("Canvas/Settings/FlagEnglish"));
    // The click above left Russian set for the process; without going back to English, the checks
    // below would pass even if the ride ignored the stored key.
    vv::Localization::setLanguage("English"); // as a new run would start
    load("mainScene");
    EXPECT_EQ(vv::Localization::language(), "Russian");
    EXPECT_EQ(engine.find("Canvas/HUD/Level")->getComponent<vv::Text>()->text, "Уровень 1");
}

TEST_F(SettingsTest, QualityZeroRidesWithoutShadowsOrPickupParticles) {
    // Levels 0, 1 and 2 give no, hard and soft shadows, and only 0 turns pickup particles off.
    // Values outside that range, here 3 and -1, ride like level 2 and log a line.
    const struct {
        int stored;
        vv::LightShadows shadows;
        bool particles;
        bool logged;
    } cases[] = {{0, vv::LightShadows::None, false, false}, {1, vv::LightShadows::Hard, true, false},
                 {2, vv::LightShadows::Soft, true, false},  {3, vv::LightShadows::Soft, true, true},
                 {-1, vv::LightShadows::Soft, true, true}};
    for (const auto& c : cases) {
        // Stored before the load, because the scene applies the quality while it starts.
        Prefs::setInt("Quality", c.stored);
        // A fresh capture for each case, so the line logged for 3 cannot satisfy the check for -1.
        vv::LogCapture log;
        load("mainScene");
        EXPECT_EQ(engine.find("Sun")->getComponent<vv::Light>()->shadows, c.shadows) << c.stored;
        EXPECT_EQ(engine.find("Collector")->getComponent<ride::Collector>()->ParticlesAllowed, c.particles) << c.stored;
        EXPECT_EQ(log.contains("stored Quality"), c.logged) << c.stored;
        EXPECT_EQ(Prefs::getInt("Quality"), c.stored) << "nothing stored is rewritten";
    }
    load("Levels");
    click("Canvas/OpenSettings");
    // The last case left -1 in the store; moving the slider replaces it with a valid level and
    // updates the name.
    slider("Canvas/Settings/Quality").setValue(0);
    EXPECT_EQ(Prefs::getInt("Quality"), 0);
    EXPECT_EQ(engine.find("Canvas/Settings/QualityName")->getComponent<vv::Text>()->text, "Low");
}

TEST_F(SettingsTest, ABadStoredLanguageLogsALineAndChangesNothing) {
    Prefs::setString("lang", "../English");
    vv::LogCapture log;
    load("Levels");
    EXPECT_TRUE(log.contains("stored lang \"../English\" is no language"));
    // The rejected text stays stored as it was, and the language keeps the value given in SetUp.
    EXPECT_EQ(Prefs::getString("lang"), "../English");
    EXPECT_EQ(vv::Localization::language(), "English");
}

// An engine of its own: a thread holds one engine at a time, so not beside the fixture's.
TEST(SettingsPiecesTest, MissingPiecesLogALineAndChangeNothing) {
    vv::test::TempStores stores;
    vv::Localization::reset();
    vv::Localization::setLanguage("English");
    vv::LogCapture log;
    vv::Engine bare;
    // The components share one object with no slider, names, light or sound object wired to them,
    // so each call below meets its missing piece.
    vv::GameObject& o = bare.activeScene().createObject("Loose");
    auto& ui = o.addComponent<SoundSettingsUI>();
    auto& status = o.addComponent<soundStatus>();
    auto& graphics = o.addComponent<GraphicSettings>();
    auto& quality = o.addComponent<ride::SetGraphicSettings>();
    bare.runFrames(2, 1.0 / 60);
    ui.SliderChanged(1);
    status.TurnAudioTo();
    graphics.changeQuality();
    quality.ChangeQualityTo(0);
    EXPECT_TRUE(log.contains("SoundSettingsUI on Loose: no SoundSettings or slider yet"));
    EXPECT_TRUE(log.contains("soundStatus: no live SoundSettings with music, nothing switched"));
    // Nothing is stored, so the level is the default 2, and the component has no name to show for
    // it.
    EXPECT_TRUE(log.contains("GraphicSettings: no quality name for level 2"));
    EXPECT_TRUE(log.contains("SetGraphicSettings: no directional light"));
    EXPECT_FALSE(Prefs::hasKey("soundON"));
    EXPECT_FALSE(Prefs::hasKey("Quality"));

    // Added only now, since the checks above depend on there being no live SoundSettings. This one
    // has an audio source but no tracks.
    vv::GameObject& music = bare.activeScene().createObject("Music");
    music.addComponent<vv::AudioSource>();
    music.addComponent<SoundSettings>();
    bare.runFrames(1, 1.0 / 60);
    EXPECT_TRUE(log.contains("no background tracks, no music"));
    bare.shutdown();
    // The language is process-wide and this test has no fixture to restore it.
    vv::Localization::reset();
}

} // namespace
} // namespace velvane::economy
