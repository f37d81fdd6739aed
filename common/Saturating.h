#pragma once
// Balances are ints in the store: a reward or a purchase that would carry one past the int
// range stops at its end (2^31 - 1, or the lowest int) instead of wrapping round.
#include <algorithm>
#include <climits>

namespace velvane::common {

inline int addSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace velvane::common
