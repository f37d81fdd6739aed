/*
 * Turns a ride's log text into numbers, and the rides of one level into a difficulty mark and a
 * JSON report. readRideLog picks out the result line and the stamina share, and rideSeconds takes
 * the time from such a line. The mark and the report both rest on means, so their averages agree.
 * Nothing here keeps state between calls.
 */
#include "server/levelpool/Difficulty.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

namespace velvane::levelpool {
namespace {

constexpr std::string_view kStaminaPrefix = "autopilot: stamina left ";

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

struct Means {
    int wins = 0;
    double seconds = 0;
    std::optional<double> staminaLeft;
};

// Lost rides are skipped. Stamina has its own divisor because a win may lack it: wins of 40 s with
// 0.5 and of 60 s without a value give 50 s and 0.5.
Means means(const std::vector<SeedRide>& rides) {
    Means m;
    double stamina = 0;
    int measured = 0;
    for (const SeedRide& r : rides) {
        if (!r.won) continue;
        ++m.wins;
        m.seconds += r.seconds;
        if (r.staminaLeft) stamina += *r.staminaLeft, ++measured;
    }
    if (m.wins) m.seconds /= m.wins;
    if (measured) m.staminaLeft = stamina / measured;
    return m;
}

} // namespace

RideLog readRideLog(std::string_view text) {
    RideLog log;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; end is then the size, and end + 1 would cut past
        // the view.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with("ride: ")) log.rideLine = line;
        if (!line.starts_with(kStaminaPrefix)) continue;
        // A value outside 0 to 100, or NaN, leaves the earlier one standing; 37 is stored as 0.37.
        if (const auto percent = number(line.substr(kStaminaPrefix.size())); percent && *percent >= 0 && *percent <= 100)
            log.staminaLeft = *percent / 100;
    }
    return log;
}

double rideSeconds(std::string_view rideLine) {
    const size_t after = rideLine.find(" after ");
    if (after == std::string_view::npos) return 0;
    const auto seconds = number(rideLine.substr(after + 7));
    return seconds && *seconds >= 0 ? *seconds : 0;
}

int difficultyMark(const std::vector<SeedRide>& rides) {
    const Means m = means(rides);
    if (m.wins == 0) return 0;
    const int losses = static_cast<int>(rides.size()) - m.wins;
    // One loss in three, with wins averaging 0.35 stamina and 95 s, gives 1 + 1 + 1 + 1 = 4.
    // Unknown stamina adds nothing.
    return 1 + std::min(losses, 2) + (m.staminaLeft && *m.staminaLeft < 0.4 ? 1 : 0) + (m.seconds > 90 ? 1 : 0);
}

std::string measureJson(const std::vector<SeedRide>& rides) {
    const Means m = means(rides);
    nlohmann::ordered_json out;
    out["seeds"] = rides.size();
    out["wins"] = m.wins;
    out["mean_seconds"] = m.wins ? nlohmann::ordered_json(m.seconds) : nullptr;
    out["mean_stamina_left"] = m.staminaLeft ? nlohmann::ordered_json(*m.staminaLeft) : nullptr;
    out["mark"] = difficultyMark(rides);
    out["rides"] = nlohmann::ordered_json::array();
    for (const SeedRide& r : rides)
        out["rides"].push_back({{"seed", r.seed}, {"won", r.won}, {"seconds", r.seconds},
                                {"stamina_left", r.staminaLeft ? nlohmann::ordered_json(*r.staminaLeft) : nullptr}});
    return out.dump();
}

} // namespace velvane::levelpool
