#pragma once
// A mail on its way (platform/net/Mail.h): the worker thread writes result, then sets ended;
// the NetSystem reads result only after ended and runs done on the main thread.
#include <atomic>
#include <thread>

#include "platform/net/Mail.h"

namespace vv::detail {

struct MailSending {
    std::thread worker;
    std::atomic<bool> ended{false};
    Result<void> result;
    mail::Done done;

    ~MailSending() {
        if (worker.joinable()) worker.join();
    }
};

} // namespace vv::detail
