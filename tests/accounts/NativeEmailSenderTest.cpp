// The contact buttons' addresses, as the opener receives them (only logged: no desktop here).
#include "accounts/NativeEmailSender.h"

#include <gtest/gtest.h>

#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/Opener.h"

namespace velvane::accounts {
namespace {

TEST(MyEscapeURL, EscapesForAQueryWithSpacesAsPercentTwenty) {
    const std::pair<std::string, std::string> cases[] = {
        {"Question", "Question"},
        {"", ""},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"x&y=z?#", "x%26y%3Dz%3F%23"},
        {"-_.~", "-_.~"},
        {"\xc3\xa9\xe2\x82\xac", "%C3%A9%E2%82%AC"},
        {"line\r\nnext", "line%0D%0Anext"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(NativeEmailSender::MyEscapeURL(text), escaped) << text;
}

class NativeEmailSenderTest : public ::testing::Test {
protected:
    NativeEmailSenderTest() { vv::opener::setLaunching(false); }
    ~NativeEmailSenderTest() override {
        engine.shutdown();
        vv::opener::setLaunching(true);
        vv::Settings::clear();
    }
    NativeEmailSender& sender() { return engine.createObject("Contact").addComponent<NativeEmailSender>(); }

    vv::Engine engine;
    vv::LogCapture log;
};

TEST_F(NativeEmailSenderTest, TheMailOpensWithTheSubjectQuestionAndAnEmptyBody) {
    vv::Settings::clear();
    vv::Settings::parse("support.mail = help@velvane.test\ncommunity.chat_url = https://chat.velvane.test/join\n", "t.conf");
    NativeEmailSender& s = sender();
    s.SendEmail();
    EXPECT_TRUE(log.contains("open: mailto:help@velvane.test?subject=Question&body="));
    EXPECT_EQ(s.subject, "Question");
    EXPECT_EQ(s.body, "");
    s.openDiscord();
    EXPECT_TRUE(log.contains("open: https://chat.velvane.test/join"));
}

TEST_F(NativeEmailSenderTest, AChatLinkThatIsNoWebAddressIsNotOpened) {
    vv::Settings::clear();
    vv::Settings::parse("community.chat_url = -oProxyCommand=id\n", "t.conf");
    NativeEmailSender& s = sender();
    s.openDiscord();
    EXPECT_EQ(log.count("open: "), 0);
    s.SendEmail();
    EXPECT_TRUE(log.contains("open: mailto:support@velvane.example?subject=Question&body=")) << "the default address";
}

} // namespace
} // namespace velvane::accounts
