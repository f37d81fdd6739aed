/*
 * Implements spring damping, rounding with halves to even, and 2D gradient noise. roundHalfEvenTo
 * scales its value, lets roundHalfEven do the rounding and scales back. perlinNoise hashes the
 * four corners of a cell through a fixed table and blends their gradients. No state is kept here
 * between calls: the spring's velocity belongs to the caller.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

namespace vv::mathf {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // A zero, negative or NaN step changes nothing, velocity included.
    if (!(deltaTime > 0.0f)) return current;
    // The lower limit keeps the division below finite when smoothTime is 0.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Polynomial fit of exp(-omega * dt): stable for any step length.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance is what caps the speed. With maxSpeed 10, smoothTime 0.5, current 0
    // and target 100, change is -5 and the working target becomes 5, while goal keeps the real
    // 100.
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Moving up, an output above goal has passed it; moving down, one at or below goal has reached
    // it. Either way the value lands on goal and stops.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

long long roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // As a double this literal is 2^63, the first value that does not fit, hence >=. Casting an
    // out-of-range double is undefined, so both ends, infinities included, return early.
    if (value >= 9223372036854775807.0) return LLONG_MAX;
    if (value <= -9223372036854775808.0) return LLONG_MIN;
    const double lower = std::floor(value);
    const double frac = value - lower;
    double rounded = lower;
    // Working from the floor also suits negative values: -2.5 has lower -3, which is odd, so it
    // goes up to -2, while -3.5 stays at -4.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) rounded = lower + 1.0;
    return static_cast<long long>(rounded);
}

double roundHalfEvenTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    // Up to 15 places the power of ten is exact in a double. Negative places divide by it instead
    // of multiplying by an inexact fraction.
    decimals = std::clamp(decimals, -15, 15);
    double power = 1.0;
    for (int i = 0; i < (decimals < 0 ? -decimals : decimals); ++i) power *= 10.0;
    const double scaled = decimals >= 0 ? value * power : value / power;
    if (std::fabs(scaled) >= 4503599627370496.0) return value; // 2^52: no fraction left
    // Drop the representation error below the 15th significant digit.
    std::array<char, 40> text{};
    // For 1.015 at two places, scaled is just under 101.5; 15 digits restore 101.5, which rounds
    // to 102 and gives 1.02.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), scaled,
                                       std::chars_format::general, 15);
    double corrected = scaled;
    std::from_chars(text.data(), written.ptr, corrected);
    const auto rounded = static_cast<double>(roundHalfEven(corrected));
    // Undoes the scaling: 1250 at -2 places was scaled to 12.5, rounds to 12 and returns 1200.
    return decimals >= 0 ? rounded / power : rounded * power;
}

namespace {

// Needs all 256 entries because hash masks its index to 0..255. Changing a value or the order
// changes the noise.
constexpr std::array<unsigned char, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask accepts sums beyond 255 and negative numbers: 256 reads entry 0 and -1 reads entry 255.
int hash(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// smoothly.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset with one of eight directions, picked by the low three bits of h. A
// zero offset gives 0 in every case, which makes lattice points come out at 0.5.
float gradient(int h, float x, float y) {
    switch (h & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // The lattice repeats every 256 cells; folding first keeps the integer part small.
    x = std::fmod(x, 256.0f);
    y = std::fmod(y, 256.0f);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // fmod keeps the sign, and the mask folds negative cells: -0.25 has floor -1, cell 255 and dx
    // 0.75.
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = fade(dx);
    const float v = fade(dy);
    const int a = hash(xi);
    const int b = hash(xi + 1);
    // Each corner gets the offset from itself to the point, hence the -1 for the right and upper
    // corners.
    const float bottom = lerpUnclamped(gradient(hash(a + yi), dx, dy),
                                       gradient(hash(b + yi), dx - 1.0f, dy), u);
    const float top = lerpUnclamped(gradient(hash(a + yi + 1), dx, dy - 1.0f),
                                    gradient(hash(b + yi + 1), dx - 1.0f, dy - 1.0f), u);
    // Moves a blend centred on 0 to one centred on 0.5; the clamp holds the ends to the promised
    // range.
    return clamp01(0.5f + 0.5f * lerpUnclamped(bottom, top, v));
}

} // namespace vv::mathf
