/*
 * Checks that Profile reaches storage under exact keys and defaults by going around it: the tests
 * write or read Prefs and the stores directly and compare the result with what Profile reports.
 * The fixture gives each test its own temporary stores and turns on the protection of secrets
 * before the body runs. The password must then land in the credential store while the login stays
 * in the settings.
 */
#include "common/Profile.h"

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "tests/support/TempStores.h"

#include <gtest/gtest.h>

#include <functional>

namespace velvane::common {
namespace {

using namespace vv;

// The real stores in a fresh folder: a fresh install.
class ProfileTest : public ::testing::Test {
protected:
    // The stores are a member and so are built before SetUp runs, which means this call already
    // finds the temporary ones in place.
    void SetUp() override { Profile::protectSecrets(); }

    test::TempStores m_stores;
};

// Each getter reads the key spelled as the profile tables spell it, with the table's default.
TEST_F(ProfileTest, FreshInstallReadsTheTableDefaultsUnderTheTableNames) {
    struct IntCase {
        const char* key;
        int def;
        // Held as a function so that one row can be read twice, before and after the write, and so
        // that getters taking an index or a road name fit the table through a lambda.
        std::function<int()> read;
    };
    const IntCase ints[] = {
        {"coins", 0, Profile::coins},
        {"hearts", 0, Profile::hearts},
        {"cur_level", 0, Profile::curLevel},
        {"GlobalScore", 0, Profile::globalScore},
        {"UpdateRatingNeeded", 0, Profile::updateRatingNeeded},
        {"Power", 0, Profile::power},
        {"Capacity", 0, Profile::capacity},
        {"Stabilizer", 0, Profile::stabilizer},
        {"ShirtSkinID", 0, Profile::shirtSkinId},
        {"DravoSkinID", 0, Profile::dravoSkinId},
        {"PowerD", 0, Profile::powerD},
        {"StabilizerD", 0, Profile::stabilizerD},
        {"CapacityD", 0, Profile::capacityD},
        {"tutorial", 0, Profile::tutorial},
        {"InfoViewedNew", 0, Profile::infoViewedNew},
        {"WithoutACC", 0, Profile::withoutAcc},
        {"SpinsToday", 0, Profile::spinsToday},
        {"LevelDev", 0, Profile::levelDev},
        {"PushID", 0, Profile::pushId},
        {"soundON", 0, Profile::soundOn},
        {"musicON", 0, Profile::musicOn},
        {"sound_on", 0, Profile::menuSoundOn},
        {"music_on", 0, Profile::menuMusicOn},
        {"Quality", 2, Profile::quality},
        {"level_0_score", 0, [] { return Profile::levelScore(0); }},
        {"level_10_stars", 0, [] { return Profile::levelStars(10); }},
        {"[Level3]shown", 0, [] { return Profile::roadShown("[Level3]"); }},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.def);
        // A getter with a misspelled key would still return its default, so the raw write is what
        // proves the key. 7 is none of the defaults, and it stays stored, so a later getter that
        // read an earlier row's key would fail its default check.
        Prefs::setInt(c.key, 7);
        EXPECT_EQ(c.read(), 7);
    }

    struct StringCase {
        const char* key;
        const char* def;
        std::function<std::string()> read;
    };
    const StringCase strings[] = {
        {"login", "", Profile::login},
        {"password", "", Profile::password},
        {"EveryDayHearts", "null", Profile::everyDayHearts},
        {"SpinDay", "", Profile::spinDay},
        {"PushDate", "", Profile::pushDate},
        {"LastShareLevelDate", "null", Profile::lastShareLevelDate},
    };
    for (const StringCase& c : strings) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.def);
        Prefs::setString(c.key, "0703");
        EXPECT_EQ(c.read(), "0703");
    }

    // Keys whose absence has a meaning of its own.
    EXPECT_EQ(Profile::isMan(), std::nullopt);
    // An absent key gives nullopt, which must stay distinct from a stored 0: isMan reads back as 0
    // once it is written below.
    EXPECT_EQ(Profile::pushAllowed(), std::nullopt);
    EXPECT_EQ(Profile::nextAdReadyOn(), std::nullopt);
    EXPECT_EQ(Profile::lang(), std::nullopt);
    Prefs::setInt("isMan", 0);
    Prefs::setInt("pushAllowed", 1);
    Prefs::setString("NextAdReadyOn", "03/07/2024 09:05:03");
    Prefs::setString("lang", "Russian");
    EXPECT_EQ(Profile::isMan(), 0);
    EXPECT_EQ(Profile::pushAllowed(), 1);
    EXPECT_EQ(Profile::nextAdReadyOn(), "03/07/2024 09:05:03");
    EXPECT_EQ(Profile::lang(), "Russian");
}

TEST_F(ProfileTest, KeyFamiliesUseTheZeroBasedIndexAndTheRoadName) {
    EXPECT_EQ(keys::levelScoreKey(0), "level_0_score");
    EXPECT_EQ(keys::levelStarsKey(0), "level_0_stars");
    EXPECT_EQ(keys::levelScoreKey(10), "level_10_score");
    EXPECT_EQ(keys::levelStarsKey(10), "level_10_stars");
    EXPECT_EQ(keys::roadShownKey("[Level3]"), "[Level3]shown");
}

TEST_F(ProfileTest, KeyFamilySettersWriteUnderTheFamilysKeys) {
    Profile::setLevelScore(0, 750);
    Profile::setLevelStars(10, 3);
    Profile::setRoadShown("[Level3]", 1);
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"[Level3]shown", 1}, {"level_0_score", 750}, {"level_10_stars", 3}};
    // The whole store is compared, so a stray extra key fails too. The order is part of the
    // comparison: the bracket sorts before the lower-case letters.
    EXPECT_EQ(Prefs::entries(), expected);
}

TEST_F(ProfileTest, InitialProfileWritesItsValuesOnlyAndLogsTheLine) {
    LogCapture capture;
    Profile::applyInitialProfile();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "init prefs called");

    // Six of the eight entries write out a zero that an empty store would also read. Only coins
    // and hearts change what the getters return.
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"Capacity", 0}, {"DravoSkinID", 0}, {"Power", 0}, {"ShirtSkinID", 0},
        {"Stabilizer", 0}, {"coins", 1000}, {"cur_level", 0}, {"hearts", 15}};
    EXPECT_EQ(Prefs::entries(), expected);
    // Quality is not among the entries above, so this 2 is the getter's default and not a stored
    // value.
    EXPECT_EQ(Profile::quality(), 2);
}

TEST_F(ProfileTest, PasswordGoesToProtectedStorage) {
    Profile::set(keys::password, "pw-1234");
    Profile::set(keys::login, "ben");
    EXPECT_EQ(Profile::password(), "pw-1234");
    // Reading through Profile alone could not tell the two stores apart, so each one is asked
    // directly.
    EXPECT_FALSE(m_stores.settings().hasKey("password"));
    EXPECT_EQ(m_stores.credentials().get("password"), "pw-1234");
    EXPECT_EQ(m_stores.settings().getString("login"), "ben");
}

} // namespace
} // namespace velvane::common
