/*
 * Reads a checked mark out of the measure's reply and draws a mark as circles. markCircles checks
 * no range itself: 0 gives five empty circles, 7 five filled ones.
 */
#include "sharing/DifficultyMark.h"

#include <nlohmann/json.hpp>

namespace velvane::sharing {

vv::Result<int> parseDifficultyMark(std::string_view reply) {
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return vv::fail("the measure is no JSON object");
    const auto mark = json.find("mark");
    // Only a JSON integer passes: 3.0 and "3" both fail here.
    if (mark == json.end() || !mark->is_number_integer()) return vv::fail("the measure has no whole \"mark\"");
    const auto value = mark->get<long long>();
    if (value < 1 || value > 5) return vv::fail("the mark " + std::to_string(value) + " is not 1 to 5");
    return static_cast<int>(value);
}

std::string markCircles(int mark) {
    std::string circles;
    for (int i = 1; i <= 5; ++i) circles += i <= mark ? "\u25CF" : "\u25CB";
    return circles;
}

} // namespace velvane::sharing
