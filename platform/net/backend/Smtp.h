#pragma once
// The SMTP exchange of one mail on libcurl's easy interface; blocks until it ended, so it runs
// on a thread of its own (platform/net/Mail.h).
#include "platform/core/Result.h"
#include "platform/net/Mail.h"

namespace vv::backend {

Result<void> sendMail(const SmtpServer& server, const MailMessage& message);

} // namespace vv::backend
