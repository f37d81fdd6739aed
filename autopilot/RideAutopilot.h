#pragma once
// The ride autopilot: rides the live road of the loaded ride scene by touch alone. Every frame
// it holds the right half of the screen (boost), the left half (brake) or nothing, judging
// from what a player sees: the speed, the stamina bar, the road ahead (slopes, gaps, kickers,
// something in the way) and whether the cart is in the air. It runs the engine itself, one
// 1/60 s frame at a time, until the ride manager reports a win or a loss, the ride's scene is
// left, or maxSeconds of simulated time have passed; then it lifts its finger and runs one
// more frame. It logs nothing: describe() gives the outcome's line.
//
// A skill below 1 rides like a weaker player: its thumb follows the judgement up to 0.4 s late
// (at skill 0), it misjudges the speed a jump or a crest wants by up to a quarter, and now and
// then it holds boost for no reason, spending the bar. The slips come from its own seeded
// random source, so a skill and a seed always ride the same way.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace vv {
class Engine;
}

namespace velvane::autopilot {

class Finger;

inline constexpr double kFrameSeconds = 1.0 / 60.0;

struct RideOutcome {
    enum class End { Won, Lost, TimedOut, SceneLeft };
    End end = End::TimedOut;
    double seconds = 0;   // simulated seconds ridden
    int score = 0;        // when won
    int stars = 0;        // when won
    float staminaLeft = 0; // when won: the bar's share left, 0..1
    int metresAlong = 0;  // from the start towards −x, when not won and the scene is still there
};

struct Skill {
    float level = 1; // 0..1; 1 rides as well as the autopilot can
    uint64_t seed = 1;
};

class Pilot;

// The same rider one frame at a time, for a ride the game runs itself (a level shown by the
// game): steer() judges the coming frame and moves the finger, the engine's own loop runs it.
class Autopilot {
public:
    Autopilot(vv::Engine& engine, Finger& finger, Skill skill = {});
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // False, touching nothing, when the scene has no ride manager with a cart.
    bool steer();
    void release();

private:
    std::unique_ptr<Pilot> m_pilot;
};

// Fails, having run nothing, when the scene has no ride manager with a cart.
vv::Result<RideOutcome> ride(vv::Engine& engine, Finger& finger, double maxSeconds, Skill skill = {});

// One line, such as
//   ride: won after 41.2 s, score 734, stars 2
//   ride: lost after 12.3 s, 140 m along the road
//   ride: timeout after 240.0 s, 310 m along the road
//   ride: timeout after 3.0 s, the ride's scene was left
std::string describe(const RideOutcome& outcome);

} // namespace velvane::autopilot
