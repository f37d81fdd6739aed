// SimpleEmailSender against a real mail server on a free port (aiosmtpd, STARTTLS and AUTH
// required), trusting its certificate through smtp.ca_file.
#include "accounts/SimpleEmailSender.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/NetSystem.h"
#include "tests/support/SmtpTestServer.h"

namespace velvane::accounts {
namespace {

using vv::test::SmtpTestServer;

// Each test has its own mail server, engine and log capture. The settings and emailSettings are
// static, so the destructor resets them for the next test.
class SimpleEmailSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (!mailServer.skipReason().empty()) GTEST_SKIP() << "mail: " << mailServer.skipReason();
        configure(mailServer, SmtpTestServer::kPassword, true);
        net.setLockstep(true);
    }
    ~SimpleEmailSenderTest() override {
        engine.shutdown();
        vv::Settings::clear();
        SimpleEmailSender::emailSettings = {};
    }
    // Clears first, so with trust false smtp.ca_file is truly absent and not left over from SetUp.
    static void configure(const SmtpTestServer& server, const std::string& password, bool trust) {
        vv::Settings::clear();
        vv::Settings::parse("smtp.host = 127.0.0.1\nsmtp.port = " + std::to_string(server.port()) + "\nsmtp.user = " +
                                SmtpTestServer::kUser + "\nsmtp.password = " + password + "\n" +
                                (trust ? "smtp.ca_file = " + server.cert() + "\n" : ""),
                            "mail.conf");
    }

    // Sends, then runs at most three frames until the callback fills completed; an empty result
    // means that it did not come in that time.
    std::optional<SendCompleted> send(const std::string& to, const std::string& subject, const std::string& attach = "") {
        std::optional<SendCompleted> completed;
        SimpleEmailSender::Send(to, subject, "Hello from the ride.\nSecond line.", attach,
                                [&](const SendCompleted& c) { completed = c; });
        for (int i = 0; i < 3 && !completed; ++i) engine.runFrame(1.0 / 60);
        return completed;
    }

    SmtpTestServer mailServer;
    vv::Engine engine;
    vv::NetSystem net{engine};
    vv::LogCapture log;
};

TEST_F(SimpleEmailSenderTest, AMailGoesOverTlsWithCredentialsAndItsAttachment) {
    vv::test::TestFolder folder;
    std::ofstream(folder / "ride.txt") << "attached bytes";
    const auto done = send("player@velvane.test", "Question", (folder / "ride.txt").string());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Error, "");
    EXPECT_FALSE(done->Cancelled);
    EXPECT_TRUE(log.contains("SimpleEmail: Sending Email."));
    const auto mails = mailServer.mails();
    ASSERT_EQ(mails.size(), 1u);
    // rfind at position 0 is a starts-with test: the record opens with the logged-in user and then
    // the recipient, each on its own line.
    EXPECT_EQ(mails[0].rfind(std::string(SmtpTestServer::kUser) + "\nplayer@velvane.test\n", 0), 0u) << mails[0];
    EXPECT_NE(mails[0].find("Subject: Question"), std::string::npos);
    EXPECT_NE(mails[0].find("Hello from the ride."), std::string::npos);
    EXPECT_NE(mails[0].find("YXR0YWNoZWQgYnl0ZXM="), std::string::npos) << "the attachment, in Base64";
    // The password must not reach the log even when the mail goes through.
    EXPECT_EQ(log.count(SmtpTestServer::kPassword), 0);
}

// The mail still goes: a path with no file behind it costs the attachment, not the message.
TEST_F(SimpleEmailSenderTest, AMissingAttachmentIsLeftOut) {
    const auto done = send("player@velvane.test", "No file", "/nonexistent/ride.txt");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Error, "");
    ASSERT_EQ(mailServer.mails().size(), 1u);
    EXPECT_EQ(mailServer.mails()[0].find("filename="), std::string::npos);
}

// Both failures must end in the callback with an error and Cancelled false, which sets them apart
// from mails refused before sending.
TEST_F(SimpleEmailSenderTest, AWrongPasswordOrAnUntrustedServerFailsThroughTheCallback) {
    configure(mailServer, "wrong", true);
    auto done = send("player@velvane.test", "Question");
    ASSERT_TRUE(done);
    EXPECT_NE(done->Error, "");
    EXPECT_FALSE(done->Cancelled);
    // The password is right again, so the missing certificate setting is the only cause left.
    configure(mailServer, SmtpTestServer::kPassword, false);
    done = send("player@velvane.test", "Question");
    ASSERT_TRUE(done);
    EXPECT_NE(done->Error, "") << "the test certificate is not trusted without smtp.ca_file";
    EXPECT_TRUE(mailServer.mails().empty());
}

TEST_F(SimpleEmailSenderTest, AServerWithoutTlsGetsNeitherCredentialsNorMail) {
    // A second server, started without TLS; the fixture's own gets no mail in this test.
    SmtpTestServer clear(false);
    ASSERT_EQ(clear.skipReason(), "");
    // User and password are right, so a failure cannot be put down to them.
    configure(clear, SmtpTestServer::kPassword, true);
    const auto done = send("player@velvane.test", "Question");
    ASSERT_TRUE(done);
    EXPECT_NE(done->Error, "");
    EXPECT_TRUE(clear.mails().empty()) << "no fall-back to clear";
}

// A line break would let a recipient or subject add SMTP commands or headers, as the RCPT TO and
// Bcc cases try; a lone \n or \r is refused too.
TEST_F(SimpleEmailSenderTest, LineBreaksInRecipientOrSubjectAreRefusedAtOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {"player@velvane.test\r\nRCPT TO:<other@velvane.test>", "Question"},
        {"player@velvane.test\n", "Question"},
        {"player@velvane.test", "Question\r\nBcc: other@velvane.test"},
        {"player@velvane.test", "Question\r"},
    };
    for (const auto& [to, subject] : cases) {
        std::optional<SendCompleted> done;
        SimpleEmailSender::Send(to, subject, "", "", [&](const SendCompleted& c) { done = c; });
        // No frame has run since Send, so the callback must have been called inside it.
        ASSERT_TRUE(done) << "called back before returning";
        EXPECT_TRUE(done->Cancelled);
        EXPECT_NE(done->Error.find("line break"), std::string::npos) << done->Error;
    }
    EXPECT_TRUE(log.contains("SimpleEmail: the recipient holds a line break"));
    EXPECT_TRUE(log.contains("SimpleEmail: the subject holds a line break"));
    EXPECT_FALSE(log.contains("SimpleEmail: Sending Email."));
    // These frames would carry out a send that had been queued despite the refusal.
    engine.runFrames(3);
    EXPECT_TRUE(mailServer.mails().empty());
}

} // namespace
} // namespace velvane::accounts
