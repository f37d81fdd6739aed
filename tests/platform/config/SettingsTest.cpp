#include <gtest/gtest.h>

#include "platform/config/Settings.h"

using namespace vv;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::clear(); }
    void TearDown() override { Settings::clear(); }
};

TEST_F(SettingsTest, FileValuesOverrideDefaultsAndCommentsAreSkipped) {
    Settings::setDefault("rating.url", "http://127.0.0.1:8081");
    Settings::setDefault("pool.url", "http://127.0.0.1:8082");
    const auto result = Settings::parse("# addresses\n\nrating.url = http://example.test:9 \nretries=3\n", "velvane.conf");
    ASSERT_EQ(result.outcome, SettingsLoad::Outcome::Loaded);
    EXPECT_EQ(Settings::getString("rating.url"), "http://example.test:9");
    EXPECT_EQ(Settings::getString("pool.url"), "http://127.0.0.1:8082");
    EXPECT_EQ(Settings::getInt("retries"), 3);
    EXPECT_EQ(Settings::getInt("pool.url", -1), -1);
}

TEST_F(SettingsTest, MalformedLineNamesFileAndLineAndChangesNothing) {
    Settings::setDefault("key", "default");
    const auto result = Settings::parse("key = set\nthis line has no equals\n", "my.conf");
    EXPECT_EQ(result.outcome, SettingsLoad::Outcome::Malformed);
    EXPECT_EQ(result.message, "my.conf:2: expected 'key = value'");
    EXPECT_EQ(Settings::getString("key"), "default");
}

TEST_F(SettingsTest, MissingFileKeepsDefaults) {
    Settings::setDefault("key", "default");
    const auto result = Settings::load("/nonexistent/velvane.conf");
    EXPECT_EQ(result.outcome, SettingsLoad::Outcome::Missing);
    EXPECT_NE(result.message.find("/nonexistent/velvane.conf"), std::string::npos);
    EXPECT_EQ(Settings::getString("key"), "default");
}
