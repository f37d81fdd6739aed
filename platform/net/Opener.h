#pragma once
// Hands an address to the desktop's opener (the mail program for "mailto:", the browser for
// "https:" and "http:"), as a phone opens a link. The program is the setting opener.command
// ("xdg-open" unless set), split at spaces into its arguments; the address is its last
// argument, with no shell between. Other schemes and anything starting with "-" (which a
// program could take for an option) are refused. Every address opened is logged as
// "open: <address>"; runs without a desktop (headless) only log it. Main thread; returns at
// once, the program runs on by itself.
#include <string>

#include "platform/core/Result.h"

namespace vv::opener {

bool allowed(const std::string& address);
Result<void> open(const std::string& address);
// Whether open() starts the program (true unless the run turned it off).
void setLaunching(bool launching);

} // namespace vv::opener
