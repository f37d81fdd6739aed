/*
 * Counts mean months since a known new moon to get a phase, and draws a phase by testing pixel
 * centres against the disc and the terminator.
 */
#include "scenery/MoonPhase.h"

#include <cmath>

namespace velvane::scenery {
namespace {

// A new moon: 2000-01-06 18:14 UTC.
constexpr double kNewMoonUnix = 947182440;
constexpr double kTwoPi = 6.283185307179586;

} // namespace

double moonPhase(const vv::DateTime& local) {
    const double days = (static_cast<double>(local.toUnixLocal()) - kNewMoonUnix) / 86400;
    const double months = days / kSynodicMonthDays;
    // floor rather than truncation keeps dates before the reference new moon in range: -0.25
    // months gives 0.75.
    const double phase = months - std::floor(months);
    return phase >= 1 ? 0 : phase;
}

std::vector<vv::Color32> moonPixels(double phase, int size) {
    const vv::Color32 lit{242, 240, 226, 255}, dark{46, 52, 74, 90}, none{0, 0, 0, 0};
    std::vector<vv::Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size), none);
    const double edge = std::cos(kTwoPi * phase);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres on [-1, 1].
            const double u = (2.0 * x + 1) / size - 1, v = (2.0 * y + 1) / size - 1;
            if (u * u + v * v > 1) continue;
            // The terminator is the half ellipse of half width |edge| × the disc's half width.
            const double w = std::sqrt(1 - v * v);
            // At phase 0.25 edge is 0, so the right half (u > 0) is lit. At 0.5 edge is -1 and u <
            // w lights the whole disc.
            const bool on = phase < 0.5 ? u > w * edge : u < -w * edge;
            pixels[static_cast<size_t>(y * size + x)] = on ? lit : dark;
        }
    }
    return pixels;
}

} // namespace velvane::scenery
