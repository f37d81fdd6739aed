#pragma once
// A line that names what the process was doing, written to standard error if it dies before
// the line is cleared: of a fatal signal (a crash, an abort from a failed assertion or an
// uncaught exception) or of a sanitizer report. The scripted player's long steps keep it up to
// date so that a dead run can be replayed. Setting it costs a copy into a fixed buffer (long
// texts are cut); the handlers are installed on first use and pass the signal on to the
// handler that was there before (a sanitizer's, or the default one).
#include <string_view>

namespace velvane::app::crashnote {

void set(std::string_view text);
void clear();

} // namespace velvane::app::crashnote
