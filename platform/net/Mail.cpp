/*
 * Checks a mail, then hands it to a worker thread and leaves its completion to the NetSystem. A
 * refused mail, or one without a NetSystem, calls done inside start() itself, so callers must be
 * ready for that.
 */
#include "platform/net/Mail.h"

#include <thread>

#include "platform/net/NetSystem.h"
#include "platform/net/backend/Smtp.h"
#include "platform/net/detail/MailSending.h"

namespace vv::mail {
namespace {

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

} // namespace

std::string refusal(const SmtpServer& server, const MailMessage& message) {
    if (hasLineBreak(message.to)) return "the recipient holds a line break";
    if (hasLineBreak(message.subject)) return "the subject holds a line break";
    if (hasLineBreak(server.user)) return "the sender holds a line break";
    if (message.to.empty()) return "no recipient";
    // The default port 0 counts as no server; 1 to 65535 pass.
    if (server.host.empty() || server.port <= 0 || server.port > 65535) return "no SMTP server";
    return "";
}

void start(SmtpServer server, MailMessage message, Done done) {
    if (const std::string why = refusal(server, message); !why.empty()) {
        done(fail(why));
        return;
    }
    NetSystem* net = NetSystem::current();
    if (!net) {
        done(fail("no network in this run"));
        return;
    }
    auto sending = std::make_shared<detail::MailSending>();
    sending->done = std::move(done);
    // The worker owns its copies of server and message, but holds the sending by raw pointer, so
    // it never owns the object that contains its own thread.
    sending->worker = std::thread([s = sending.get(), server = std::move(server), message = std::move(message)] {
        s->result = backend::sendMail(server, message);
        // Set last, because pump() reads the result once it sees this flag.
        s->ended = true;
    });
    net->addMail(std::move(sending));
}

} // namespace vv::mail
