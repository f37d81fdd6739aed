#pragma once
// The economy's scene values: the shop's price lists (coins; entry k buys stored value k, entry
// 0 is never charged), the heart pack, the no-hearts trade, and the prize wheel (segment bounds
// in degrees of the wheel's final angle, amounts, the spin's curve) and the daily hearts.
// Arrays that must agree are checked by mismatches(); the scenes assert it when built.
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector.h"

namespace velvane::content {

struct EconomyValues {
    // Levels 0 to 5: one per colour of the rocket.
    std::vector<int> Power_prices{0, 300, 700, 1400, 2800, 5000, 0};
    std::vector<int> Capacity_prices{0, 250, 600, 1200, 2400, 4500, 0};
    std::vector<int> Stabilizer_prices{0, 200, 500, 1000, 2000, 4000, 0};
    // One entry per skin material.
    std::vector<int> tshirt_prices{0, 400, 900, 1800, 3200, 5000};
    std::vector<int> dravo_prices{0, 600, 1300, 2600, 4500, 7000};
    int heartPackPrice = 4000;
    int spendCoinsPrice = 300;

    // Segment i: (45i - 0.5, 45i + 44.5), so every whole-degree final angle lies in one and
    // segment 0 holds 0.
    std::vector<vv::Vector2> ranges = segmentRanges(8);
    std::vector<int> rewards{3, 100, 5, 250, 2, 500, 10, 50};
    vv::AnimationCurve spinCurve{{{0, 0, 0, 2.5f}, {1, 1, 0, 0}}};
    bool wheelEnableDebug = false; // setting wheel.enable_debug
    int rewardAmount = 10;         // daily hearts

    // Rewarded adverts: coins and hearts of the menu's videos, hearts of the ride's pause
    // video, the cool-down after a paid one, and the advert service's game id (decimal
    // digits; setting ads.game_id).
    int GoldReward = 150;
    int HeartsReward = 5;
    int AmountReward = 3;
    float minutesDelay = 10;
    std::string mySurfacingId = "rewardedVideo";
    std::string gameId;

    static std::vector<vv::Vector2> segmentRanges(int count);
};

// The shipped values; wheelEnableDebug and gameId read from the settings.
EconomyValues economyValues();
// A line when the setting wheel.enable_debug is neither "on" nor "off" (it then counts as off).
void checkWheelSetting();
// What disagrees: each line names the arrays. Empty when they fit together.
std::vector<std::string> mismatches(const EconomyValues& values, int rocketColors, int skinMaterials);

} // namespace velvane::content
