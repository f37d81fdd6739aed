/*
 * Completes the economy's built-in numbers with computed wheel segments and two values read from
 * the settings. The two checks only report: one logs a setting it cannot use, the other returns
 * text, and neither alters a value.
 */
#include "content/EconomyValues.h"

#include "platform/config/Settings.h"
#include "platform/core/Log.h"

namespace velvane::content {

std::vector<vv::Vector2> EconomyValues::segmentRanges(int count) {
    std::vector<vv::Vector2> ranges;
    // For 8 segments the width is 45, so segment 1 runs from 44.5 to 89.5 and the last ends at
    // 359.5: the half degree keeps whole angles off the bounds.
    const float width = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        ranges.push_back({width * static_cast<float>(i) - 0.5f, width * static_cast<float>(i) + width - 0.5f});
    return ranges;
}

EconomyValues economyValues() {
    EconomyValues v;
    v.wheelEnableDebug = vv::Settings::getString("wheel.enable_debug", "off") == "on";
    v.gameId = vv::Settings::getString("ads.game_id", "5032417");
    return v;
}

void checkWheelSetting() {
    const std::string value = vv::Settings::getString("wheel.enable_debug", "off");
    if (value != "on" && value != "off")
        vv::log::warning("setting wheel.enable_debug = " + value + " is neither on nor off: the wheel keeps its day lock");
}

std::vector<std::string> mismatches(const EconomyValues& v, int rocketColors, int skinMaterials) {
    std::vector<std::string> found;
    // Adds a line only when the sizes differ and never stops early, so one call reports every
    // mismatch.
    auto check = [&](const char* name, size_t size, size_t wanted, const char* why) {
        if (size != wanted)
            found.push_back(std::string(name) + " has " + std::to_string(size) + " entries, " + why + " need " +
                            std::to_string(wanted));
    };
    // Six rocket colours ask for 7 entries: levels 0 to 5 and one closing entry.
    const size_t upgrades = static_cast<size_t>(rocketColors) + 1;
    check("Power_prices", v.Power_prices.size(), upgrades, "the rocket's colours");
    check("Capacity_prices", v.Capacity_prices.size(), upgrades, "the rocket's colours");
    check("Stabilizer_prices", v.Stabilizer_prices.size(), upgrades, "the rocket's colours");
    check("tshirt_prices", v.tshirt_prices.size(), static_cast<size_t>(skinMaterials), "the skin materials");
    check("dravo_prices", v.dravo_prices.size(), static_cast<size_t>(skinMaterials), "the skin materials");
    check("rewards", v.rewards.size(), v.ranges.size(), "the wheel's ranges");
    return found;
}

} // namespace velvane::content
