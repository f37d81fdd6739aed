/*
 * Pins how concat turns mixed arguments into text and that gameLog passes the text on unchanged as
 * one Info line.
 */
#include "common/GameLog.h"

#include <gtest/gtest.h>

namespace velvane::common {
namespace {

using namespace vv;

TEST(GameLog, ConcatJoinsTextAndNumbersAsTheGameWritesThem) {
    const std::string name = "Ben";
    EXPECT_EQ(concat("Level[", 3, "] : coins - ", 1050), "Level[3] : coins - 1050");
    // A whole number loses its decimal part, and 0.1f prints as 0.1 without float noise.
    EXPECT_EQ(concat(name, ' ', -7, " ", 0.5f, " ", 3.0, " ", 0.1f, " ", std::string_view("end")), "Ben -7 0.5 3 0.1 end");
    EXPECT_EQ(concat(), "");

    LogCapture capture;
    gameLog(concat("score ", 120));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].text, "score 120");
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
}

} // namespace
} // namespace velvane::common
