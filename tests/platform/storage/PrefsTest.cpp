/*
 * Checks how Prefs divides values between two stores: a key passed to protectKey goes to the
 * credential store, other keys go to the settings store. The fixture supplies both stores and
 * protects "password" before each test. Tests look through Prefs and directly into the stores,
 * then reopen them to see what lasted. The last test installs null stores instead.
 */
#include "platform/storage/Prefs.h"

#include "platform/core/Log.h"
#include "tests/support/TempStores.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

namespace fs = std::filesystem;

constexpr const char* Secret = "s3cret-pass";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::protectKey("password"); }

    test::TempStores m_stores;
};

TEST_F(PrefsTest, ProtectedKeyLivesOnlyInTheCredentialStore) {
    Prefs::setString("password", Secret);
    Prefs::setString("login", "ben");
    Prefs::setInt("coins", 1000);

    EXPECT_EQ(Prefs::getString("password"), Secret);
    EXPECT_TRUE(Prefs::hasKey("password"));
    EXPECT_FALSE(m_stores.settings().hasKey("password"));
    EXPECT_EQ(m_stores.credentials().get("password"), Secret);
    // The flush comes before the raw files are searched. The -wal file is searched too, since
    // SQLite can keep recent writes there before they reach the database; readAll gives an empty
    // string for a file it cannot read.
    m_stores.settings().flush();
    for (const char* file : {"prefs.db", "prefs.db-wal"})
        EXPECT_EQ(test::readAll(m_stores.folder() / "data" / file).find(Secret), std::string::npos) << file;

    // The order counts in this comparison: entries come sorted by key, with a placeholder in place
    // of the protected value.
    const std::vector<std::pair<std::string, StoreValue>> expected = {
        {"coins", 1000}, {"login", std::string("ben")}, {"password", std::string("<protected>")}};
    EXPECT_EQ(Prefs::entries(), expected);

    m_stores.reopen();
    EXPECT_EQ(Prefs::getString("password"), Secret);
    Prefs::deleteKey("password");
    EXPECT_FALSE(Prefs::hasKey("password"));
    EXPECT_EQ(Prefs::getString("password", "none"), "none");
}

TEST_F(PrefsTest, DeleteAllClearsBothStoresForGood) {
    Prefs::setString("password", Secret);
    Prefs::setInt("hearts", 15);
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("password"));
    EXPECT_FALSE(Prefs::hasKey("hearts"));

    m_stores.reopen();
    EXPECT_FALSE(Prefs::hasKey("password"));
    EXPECT_TRUE(Prefs::entries().empty());
}

TEST_F(PrefsTest, DeleteAllTellsItsListenersAfterTheStoresAreEmpty) {
    Prefs::setInt("hearts", 15);
    int told = 0;
    {
        // The listener looks at the store from inside the callback, which ties the notice to a
        // moment after the clearing. The subscription ends with the block, so the second deleteAll
        // leaves told at 1.
        Subscription listening = Prefs::deletedAll().subscribe([&] {
            EXPECT_FALSE(Prefs::hasKey("hearts"));
            ++told;
        });
        Prefs::deleteAll();
    }
    Prefs::deleteAll();
    EXPECT_EQ(told, 1) << "an ended subscription hears nothing";
}

TEST_F(PrefsTest, PlainCopyMovesIntoProtectionAndNumbersAreRefused) {
    // Written past Prefs, so a plain copy exists before the key becomes protected.
    m_stores.settings().setString("token", "abc");
    Prefs::protectKey("token");
    EXPECT_FALSE(m_stores.settings().hasKey("token"));
    EXPECT_EQ(Prefs::getString("token"), "abc");

    LogCapture capture;
    Prefs::setInt("token", 5);
    EXPECT_EQ(Prefs::getString("token"), "abc");
    EXPECT_EQ(Prefs::getInt("token", -1), -1);
    EXPECT_EQ(capture.count("token"), 1);
}

TEST(PrefsWithoutStores, ReadDefaultsAndDropWritesWithOneLine) {
    Prefs::install(nullptr, nullptr);
    LogCapture capture;
    Prefs::setInt("coins", 5);
    Prefs::setString("login", "x");
    Prefs::setFloat("f", 1.0f);
    // Three dropped writes of three types share a single log line.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(Prefs::getInt("coins", 7), 7);
    EXPECT_EQ(Prefs::getFloat("f", 0.25f), 0.25f);
    EXPECT_EQ(Prefs::getString("login", "d"), "d");
    EXPECT_FALSE(Prefs::hasKey("coins"));
    EXPECT_TRUE(Prefs::entries().empty());
    Prefs::deleteAll();
    Prefs::flush();
}

} // namespace
} // namespace vv
