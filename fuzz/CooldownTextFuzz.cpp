// The advert cool-down shown from a stored end of any text: the end only counts when it parses,
// the wait shown is never longer than the longest one (a cut end lies exactly that far off), and
// the countdown is always "[m:s]" with minutes and seconds below 60 and no leading zeros.
// Bytes 0-7: the clock (year, month, day, hour, minute, second), 8: the fraction in 256ths,
// 9: the longest wait in minutes (1 to 120); the rest is the stored text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/Cooldown.h"
#include "fuzz/Check.h"
#include "platform/core/DateTime.h"

namespace {

bool wellFormed(const std::string& text) {
    if (text.size() < 5 || text.front() != '[' || text.back() != ']') return false;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    for (const auto& [from, to] : {std::pair{std::size_t{1}, colon}, std::pair{colon + 1, text.size() - 1}}) {
        const std::string part = text.substr(from, to - from);
        if (part.empty() || part.size() > 2 || (part.size() == 2 && part[0] == '0')) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        if (std::stoi(part) >= 60) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const vv::DateTime now{1 + (data[0] | data[1] << 8) % 9999, 1 + data[2] % 12, 1, data[4] % 24, data[5] % 60,
                           data[6] % 60};
    const vv::DateTime today{now.year, now.month, 1 + data[3] % vv::daysInMonth(now.year, now.month), now.hour,
                             now.minute, now.second};
    const double fraction = data[8] / 256.0;
    const float minutes = static_cast<float>(1 + data[9] % 120);
    const std::string_view stored(reinterpret_cast<const char*>(data) + 10, size - 10);

    const auto end = vv::parseDefault(stored);
    if (!end) return 0;
    FUZZ_CHECK(vv::formatDefault(*end) == stored);
    const velvane::economy::CooldownView view = velvane::economy::cooldownAt(*end, today, fraction, minutes);
    FUZZ_CHECK(view.secondsLeft <= static_cast<double>(minutes) * 60);
    FUZZ_CHECK(wellFormed(view.text));
    if (view.cutTo) FUZZ_CHECK(vv::secondsBetween(today, *view.cutTo) == static_cast<std::int64_t>(minutes * 60));
    return 0;
}
