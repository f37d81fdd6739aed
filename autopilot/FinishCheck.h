#pragma once
// The finish check: whether the stock cart (test-ride levels 0) finishes a level, laid out as
// the builder lays it out (the "Builder" scene rebuilding it module by module by snapping) and
// ridden by the autopilot. Where a ride ends unfinished, the check names the module (from 1,
// the fixed start pieces not counted) and how it ended, judged as the ride's rules judge a
// loss: below y = −50 the cart fell, with no stamina and no speed it stalled, otherwise it hit
// an obstacle. Runs the engine itself, on the main thread, and leaves the Builder scene loaded.
#include <string>

#include "autopilot/RideAutopilot.h"
#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::autopilot {

struct FinishCheck {
    enum class End { Finished, HitObstacle, Fell, Stalled, TimedOut };
    End end = End::TimedOut;
    RideOutcome ride;
    int module = 0; // where an unfinished ride ended, from 1
    std::string moduleName;
};

// Fails without a Builder scene, or when no module of the level is in the builder's catalogue.
vv::Result<FinishCheck> checkFinish(vv::Engine& engine, Finger& finger, const common::CustomLevel& level,
                                    double maxSeconds);

// One line:
//   ride check: finished after 41.2 s
//   ride check: not finished: fell at module 7 (chasm), 140 m along the road, after 12.3 s
std::string describe(const FinishCheck& check);

} // namespace velvane::autopilot
