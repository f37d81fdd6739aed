/*
 * Pins how a rating reply's text becomes a JSON object with success and isObject flags, and how
 * texts are made fit for a log line or an indented display. Log and indented texts are compared
 * literally, so a change of escaping shows here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/RatingReply.h"

namespace velvane::accounts {
namespace {

TEST(RatingReply, AnObjectIsAFailureExactlyWhenItHasAnError) {
    struct Case {
        const char* text;
        bool success, isObject;
    };
    // The key decides, not its value: {"error": null, "result": 1} is a failure although its error
    // is null.
    for (const Case& c : {Case{R"({"result": []})", true, true}, Case{"{}", true, true},
                          Case{R"({"error": null, "result": 1})", false, true}, Case{"[]", false, false},
                          Case{"null", false, false}, Case{"12", false, false}, Case{"{\"a\":", false, false},
                          Case{"{\"a\": 1, \"b\": \"\xff\"}", false, false}}) {
        Json reply;
        const RatingReply read = readReply(c.text, reply);
        EXPECT_EQ(read.success, c.success) << c.text;
        EXPECT_EQ(read.isObject, c.isObject) << c.text;
        ASSERT_TRUE(reply.is_object()) << c.text;
        if (!c.isObject) {
            EXPECT_NO_THROW(reply.dump()) << "what a caller gets can always be written out";
            // The text with the raw 0xFF byte is left out, since its error need not equal the
            // input.
            if (std::string(c.text).find('\xff') == std::string::npos) {
                EXPECT_EQ(reply["error"], c.text) << "the text itself is the error";
            }
        }
    }
}

TEST(RatingReply, LogTextsAreEscapedAndCut) {
    EXPECT_EQ(forLog("a\tb\x01\x7f"), "a\\tb\\x01\\x7f");
    EXPECT_EQ(forLog("plain €"), "plain €");
    const std::string cut = forLog(std::string(3000, 'z'));
    // The count is the length before the cut, here 3000.
    EXPECT_EQ(cut, std::string(kLogBytes, 'z') + "... (3000 bytes)");
}

TEST(RatingReply, IndentedTextSurvivesBytesThatAreNotUtf8) {
    Json value = Json::object();
    value["login"] = std::string("an\xffn");
    EXPECT_EQ(indented(value), "{\n  \"login\": \"an\xEF\xBF\xBDn\"\n}");
}

} // namespace
} // namespace velvane::accounts
