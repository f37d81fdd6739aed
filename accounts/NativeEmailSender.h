#pragma once
// The menu's contact buttons: SendEmail opens the mail program with a message to the support
// address (setting support.mail) under the subject "Question" and an empty body; openDiscord
// opens the community chat link (setting community.chat_url) in the browser. Both go through
// the desktop's opener, which logs "open: <address>". email and discord_url are read from the
// settings when the component wakes; subject and body hold the escaped texts of the last mail.
#include <string>

#include "platform/core/Component.h"

namespace velvane::accounts {

class NativeEmailSender : public vv::Behaviour<NativeEmailSender> {
public:
    std::string email;
    std::string subject;
    std::string body;
    std::string discord_url;

    void awake() override;
    void SendEmail();
    void openDiscord();

    // Query escaping: UTF-8 bytes, letters, digits and "-_.~" kept, everything else as %XX,
    // spaces as %20 (never "+", which mail programs show as it is).
    static std::string MyEscapeURL(const std::string& url);
};

} // namespace velvane::accounts
