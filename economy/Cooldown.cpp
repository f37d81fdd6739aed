/*
 * Computes the wait in whole seconds, limits it, and only then subtracts the clock's fraction, so
 * the countdown runs smoothly between seconds.
 */
#include "economy/Cooldown.h"

#include <cmath>

namespace velvane::economy {

CooldownView cooldownAt(const vv::DateTime& end, const vv::DateTime& now, double fraction, float longestMinutes) {
    CooldownView view;
    // Rounded up, so a wait of 30.6 s gets a limit of 31 and is not cut for its fraction.
    const auto longest = static_cast<std::int64_t>(std::ceil(static_cast<double>(longestMinutes) * 60));
    std::int64_t whole = vv::secondsBetween(now, end);
    if (whole > longest) {
        view.cutTo = now.addSeconds(static_cast<double>(longest));
        whole = longest;
    }
    view.secondsLeft = static_cast<double>(whole) - fraction;
    view.text = countdownText(view.secondsLeft);
    return view;
}

std::string countdownText(double seconds) {
    // Truncates: 599.75 s reads [9:59], and 3725 s reads [2:5].
    const auto whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    return "[" + std::to_string(whole / 60 % 60) + ":" + std::to_string(whole % 60) + "]";
}

} // namespace velvane::economy
