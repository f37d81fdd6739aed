/*
 * Builds the server and message for one mail, asks vv::mail::refusal whether they can be sent, and
 * either reports the refusal at once or hands both to vv::mail::start. The fallback to stored
 * settings is made field by field at each Send, so emailSettings may be filled only partly.
 */
#include "accounts/SimpleEmailSender.h"

#include "platform/config/Settings.h"
#include "platform/core/Log.h"
#include "platform/net/Mail.h"
#include "platform/net/NetSystem.h"

namespace velvane::accounts {

namespace {

std::string orSetting(const std::string& value, const char* key) { return value.empty() ? vv::Settings::getString(key) : value; }

} // namespace

EmailSettings SimpleEmailSender::emailSettings;

void SimpleEmailSender::Send(const std::string& to, const std::string& subject, const std::string& body,
                             const std::string& attachFile, Callback callback) {
    const EmailSettings& s = emailSettings;
    vv::SmtpServer server{orSetting(s.STMPClient, "smtp.host"), s.SMTPPort ? s.SMTPPort : vv::Settings::getInt("smtp.port", 0),
                          orSetting(s.UserName, "smtp.user"), orSetting(s.UserPass, "smtp.password"),
                          vv::Settings::getString("smtp.ca_file")};
    vv::MailMessage message{to, subject, body, attachFile};
    std::string why = vv::mail::refusal(server, message);
    // The network is looked at only when the mail itself was accepted, so a refusal keeps its own
    // reason.
    if (why.empty() && !vv::NetSystem::current()) why = "no network in this run";
    if (!why.empty()) {
        vv::log::warning("SimpleEmail: " + why);
        if (callback) callback({why, true});
        return;
    }
    vv::mail::start(std::move(server), std::move(message), [callback](const vv::Result<void>& sent) {
        // Cancelled stays false even on failure here, because this mail did start.
        if (callback) callback({sent ? "" : sent.reason(), false});
    });
    vv::log::info("SimpleEmail: Sending Email.");
}

} // namespace velvane::accounts
