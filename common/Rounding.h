#pragma once
// Rounding as the game's numbers need it: to the nearest, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the floating-point rounding mode is.
#include <cmath>
#include <limits>

namespace vv {

// The nearest integral value, halves to even.
inline double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every finite double
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// The nearest int, halves to even; saturates at the int range, NaN gives 0.
inline int nearest(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = roundHalfEven(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// value rounded to `decimals` places (0..15), halves to even. The scaled value is rounded as
// the double it is, so 2.675 (stored just below) gives 2.67.
inline double roundTo(double value, int decimals) {
    if (decimals <= 0) return roundHalfEven(value);
    if (decimals > 15) decimals = 15;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return value;
    return roundHalfEven(scaled) / scale;
}

} // namespace vv
