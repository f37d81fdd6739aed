#pragma once
// Measured difficulty of a level from the verifier's rides, one per seed, served as
// /levels/<name>.meta.json. The mark, 1 (easy) to 5 (hard), is 1 plus:
//   one for each seed the autopilot lost (at most two),
//   one when the winning rides kept under 40 % of the stamina bar on average,
//   one when they took over 90 s on average.
// A measure with no win has no mark (0); such a level is never listed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane::levelpool {

struct SeedRide {
    int seed = 0;
    bool won = false;
    double seconds = 0;                // simulated, as the ride's line says
    std::optional<double> staminaLeft; // 0..1, of a win when the game said it
};

// A ride's log: its last "ride: " line and the stamina the autopilot kept on a win.
struct RideLog {
    std::string rideLine;
    std::optional<double> staminaLeft;
};
RideLog readRideLog(std::string_view text);
// The seconds of "ride: won after 41.2 s, …"; 0 when the line has none.
double rideSeconds(std::string_view rideLine);

int difficultyMark(const std::vector<SeedRide>& rides);
// {"seeds", "wins", "mean_seconds", "mean_stamina_left", "mark", "rides": [{"seed", "won",
// "seconds", "stamina_left"}]}; the means are over the wins (null without one).
std::string measureJson(const std::vector<SeedRide>& rides);

} // namespace velvane::levelpool
