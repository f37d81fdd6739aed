/*
 * Checks how settings text is read into a store shared by the whole process, where a value from a
 * file wins over a default. The fixture clears that store before and after each test, so no test
 * sees another's leftovers. A strict read applies all of a text or nothing, while a lenient one
 * keeps the lines it can read and reports Damaged; the outcome and message of the result tell the
 * caller which happened. Loading is also checked to leave the file on disk as it was.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/config/Settings.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/BadFiles.h"

using namespace vv;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::clear(); }
    void TearDown() override { Settings::clear(); }
};

TEST_F(SettingsTest, FileValuesOverrideDefaultsAndCommentsAreSkipped) {
    Settings::setDefault("rating.url", "http://127.0.0.1:8081");
    Settings::setDefault("pool.url", "http://127.0.0.1:8082");
    // Blank and comment lines are passed over, and spaces around key and value are dropped,
    // including the one before the first value's newline.
    const auto result = Settings::parse("# addresses\n\nrating.url = http://example.test:9 \nretries=3\n", "velvane.conf");
    ASSERT_EQ(result.outcome, SettingsLoad::Outcome::Loaded);
    EXPECT_EQ(Settings::getString("rating.url"), "http://example.test:9");
    EXPECT_EQ(Settings::getString("pool.url"), "http://127.0.0.1:8082");
    EXPECT_EQ(Settings::getInt("retries"), 3);
    // The value is a URL and no number, so the fallback passed in comes back.
    EXPECT_EQ(Settings::getInt("pool.url", -1), -1);
}

TEST_F(SettingsTest, MalformedLineNamesFileAndLineAndChangesNothing) {
    Settings::setDefault("key", "default");
    const auto result = Settings::parse("key = set\nthis line has no equals\n", "my.conf");
    EXPECT_EQ(result.outcome, SettingsLoad::Outcome::Malformed);
    EXPECT_EQ(result.message, "my.conf:2: expected 'key = value'");
    EXPECT_EQ(Settings::getString("key"), "default");
}

TEST_F(SettingsTest, ALenientParseKeepsTheReadableLinesAndNamesTheOthers) {
    Settings::setDefault("key", "default");
    Settings::setDefault("other", "default");
    const auto result =
        Settings::parse("key = set\nthis line has no equals\n# fine\nother x = 1\n", "own.conf", SettingsStrictness::Lenient);
    EXPECT_EQ(result.outcome, SettingsLoad::Outcome::Damaged);
    EXPECT_EQ(result.message.rfind("own.conf:2,4: expected 'key = value'", 0), 0u) << result.message;
    EXPECT_EQ(Settings::getString("key"), "set");
    EXPECT_EQ(Settings::getString("other"), "default");
}

TEST_F(SettingsTest, ALenientLoadOfAnUnreadableFileKeepsTheDefaultsAndTheFile) {
    Settings::setDefault("rating.url", "default");
    test::TestFolder folder;
    const auto path = folder / "velvane.conf";
    // The value alone is as long as the size limit, so the key in front puts the file 13 bytes
    // over it. The temporary stream closes at the end of the statement, so the fingerprint sees
    // the full content.
    std::ofstream(path) << "rating.url = " << std::string(Settings::kMaxFileBytes, 'x');
    const std::string before = test::fingerprint(path);
    const SettingsLoad load = Settings::load(path, SettingsStrictness::Lenient);
    EXPECT_EQ(load.outcome, SettingsLoad::Outcome::Damaged);
    EXPECT_NE(load.message.find(path.string()), std::string::npos) << load.message;
    EXPECT_EQ(Settings::getString("rating.url"), "default");
    EXPECT_EQ(test::fingerprint(path), before);
}

TEST_F(SettingsTest, MissingFileKeepsDefaults) {
    Settings::setDefault("key", "default");
    const auto result = Settings::load("/nonexistent/velvane.conf");
    EXPECT_EQ(result.outcome, SettingsLoad::Outcome::Missing);
    EXPECT_NE(result.message.find("/nonexistent/velvane.conf"), std::string::npos);
    EXPECT_EQ(Settings::getString("key"), "default");
}

TEST_F(SettingsTest, BadFilesAreRefusedWithOneReasonAndChangeNothing) {
    Settings::setDefault("rating.url", "default");
    // The text handed in sets rating.url to something other than the default, so a line applied
    // before a refusal would show in the check below.
    const auto cases = test::badFiles("retries = 3\nrating.url = http://127.0.0.1:9\n",
                                      {{"a key with spaces", "rating url = x\n"},
                                       {"a line too long", "rating.url = " + std::string(Settings::kMaxFileBytes, 'x')}});
    for (const test::BadFile& bad : cases) {
        test::TestFolder folder;
        const auto path = folder / "velvane.conf";
        bad.write(path);
        const std::string before = test::fingerprint(path);
        const SettingsLoad load = Settings::load(path);
        if (bad.name == "empty") {
            EXPECT_EQ(load.outcome, SettingsLoad::Outcome::Loaded) << "an empty file sets nothing";
        } else {
            EXPECT_EQ(load.outcome, SettingsLoad::Outcome::Malformed) << bad.name;
            EXPECT_EQ(load.message.rfind(path.string() + ":", 0), 0u) << bad.name << ": " << load.message;
        }
        EXPECT_EQ(Settings::getString("rating.url"), "default") << bad.name;
        EXPECT_EQ(test::fingerprint(path), before) << bad.name;
    }
}
