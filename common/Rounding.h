#pragma once
// Rounding as the game's numbers need it: to the nearest, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the floating-point rounding mode is.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

namespace velvane::common {

// The nearest int, halves to even; saturates at the int range, NaN gives 0.
inline int nearest(double value) {
    const long long rounded = vv::mathf::roundHalfEven(value);
    return static_cast<int>(std::clamp<long long>(rounded, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// value rounded to `decimals` places (0..15), halves to even. The scaled value is rounded as
// the double it is, so 2.675 (stored just below) gives 2.67.
inline double roundTo(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    constexpr double kNoFractionLeft = 4503599627370496.0; // 2^52
    if (!std::isfinite(scaled) || std::fabs(scaled) >= kNoFractionLeft) return value;
    return static_cast<double>(vv::mathf::roundHalfEven(scaled)) / scale;
}

} // namespace velvane::common
