#pragma once
// One mail through an SMTP server with credentials, sent on a thread of its own. The
// connection must turn to TLS (STARTTLS) before anything else is said, with the server's
// certificate verified (caFile adds a CA to the system's); a server that cannot is a failure,
// never a fall-back to clear. A recipient, sender or subject holding a line break is refused
// before anything is sent (it would add headers or commands). An attachment that does not
// exist is left out. Nothing of the exchange is traced (it carries the credentials).
// start() needs the run's NetSystem, which calls done on the main thread before the first frame
// after the sending ended (in lockstep it waits for it); without one, done runs at once with
// a failure.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace vv {

struct SmtpServer {
    std::string host;
    int port = 0;
    std::string user; // also the sender's address
    std::string password;
    std::string caFile;
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 60;
};

struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
    std::string attachment; // a file path, or empty
};

namespace mail {

using Done = std::function<void(const Result<void>&)>;

// "" when the message may go, else why not.
std::string refusal(const SmtpServer& server, const MailMessage& message);
void start(SmtpServer server, MailMessage message, Done done);

} // namespace mail
} // namespace vv
