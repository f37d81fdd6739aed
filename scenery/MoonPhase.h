#pragma once
// The moon as it stands on a local date: its phase from the mean synodic month (0 new, 0.25
// first quarter, 0.5 full, 0.75 last quarter), and a picture of its disc in that phase, lit
// from the right while it waxes and from the left while it wanes, as seen from the north.
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/math/Color.h"

namespace velvane::scenery {

inline constexpr double kSynodicMonthDays = 29.530588853;

// 0 ≤ phase < 1 at that local date-time (through the machine's time zone).
double moonPhase(const vv::DateTime& local);

// size × size pixels, rows from the bottom: the lit part bright, the dark part faint, clear
// outside the disc.
std::vector<vv::Color32> moonPixels(double phase, int size);

} // namespace velvane::scenery
