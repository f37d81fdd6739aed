/*
 * Chains reading the level file, riding it and judging the ride, where a failure of either of the
 * first two steps leaves through the same helper with its reason.
 */
#include "app/RideCheck.h"

#include <cstdio>

#include "autopilot/FinishCheck.h"
#include "builder/levelfile/LevelFile.h"

namespace velvane::app {
namespace {

// A long road at a careful pace, with room for a slow climb.
constexpr double kMaxSeconds = 240;

int cannot(const std::string& file, const std::string& reason) {
    std::printf("ride check: cannot ride %s: %s\n", file.c_str(), reason.c_str());
    return 2;
}

} // namespace

int runRideCheck(vv::Engine& engine, autopilot::Finger& finger, const std::string& file) {
    const auto level = builder::levelfile::readFile(file, builder::levelfile::kMaxSlotBytes);
    if (!level) return cannot(file, level.reason());
    const auto check = autopilot::checkFinish(engine, finger, *level, kMaxSeconds);
    if (!check) return cannot(file, check.reason());
    std::printf("%s\n", autopilot::describe(*check).c_str());
    // An ending other than Finished gives 1, which keeps 2 for files that produced no ride result
    // at all.
    return check->end == autopilot::FinishCheck::End::Finished ? 0 : 1;
}

} // namespace velvane::app
