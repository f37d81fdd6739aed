#pragma once
// Sends one mail through an SMTP server with credentials (platform/net/Mail.h: STARTTLS
// required, the certificate verified, smtp.ca_file adding a CA). The server and credentials are
// those of emailSettings; what it leaves empty (or 0) comes from the settings smtp.host,
// smtp.port, smtp.user (also the sender) and smtp.password. Send logs "SimpleEmail: Sending Email." once the mail is on its
// way and calls back on the main thread when it ended; a mail that cannot start (a line break
// in recipient or subject, no server, no network in the run) logs "SimpleEmail: " and why, and
// calls back at once with the error and Cancelled set. No screen of the game sends mail.
#include <functional>
#include <string>

namespace velvane::accounts {

struct EmailSettings {
    std::string STMPClient;
    int SMTPPort = 0;
    std::string UserName;
    std::string UserPass;
};

// How a sending ended: Error empty on success.
struct SendCompleted {
    std::string Error;
    bool Cancelled = false;
};

class SimpleEmailSender {
public:
    using Callback = std::function<void(const SendCompleted&)>;

    static EmailSettings emailSettings;

    // attachFile may be empty; a path that does not exist sends the mail without it.
    static void Send(const std::string& to, const std::string& subject, const std::string& body,
                     const std::string& attachFile, Callback callback);
};

} // namespace velvane::accounts
