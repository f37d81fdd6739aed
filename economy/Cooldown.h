#pragma once
// The advert cool-down as the menu shows it: seconds left until the stored end, and the
// countdown text "[" + minutes + ":" + seconds + "]" of them (no leading zeros, whole hours
// not shown: 4 min 5 s is [4:5]). The clock reads whole seconds plus a fraction, so with ten
// minutes left at a whole second the countdown starts at [9:59], and shows [0:0] during the
// last second. An end further off than the longest wait (a clock set back) is cut to that
// wait from now, and the caller stores the cut end.
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velvane::economy {

struct CooldownView {
    double secondsLeft = 0; // above 0 while the adverts cool down
    std::string text;       // the countdown, "[m:s]"
    std::optional<vv::DateTime> cutTo;
};

// now and fraction: clock::now() and clock::fraction(); longestMinutes: the wait a paid
// advert starts (above 0).
CooldownView cooldownAt(const vv::DateTime& end, const vv::DateTime& now, double fraction, float longestMinutes);
// Text of a time span, by its minutes and seconds components; spans of 0 or less read [0:0].
std::string countdownText(double seconds);

} // namespace velvane::economy
