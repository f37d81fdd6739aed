#pragma once
// Scalar helpers for gameplay code: clamping, interpolation, angle wrapping, damping, rounding
// and 2D noise. Single precision; angles in degrees. Pure functions, callable from any phase.
#include <cmath>

namespace vv::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Tolerance for "is this length / difference zero" checks across the math library.
inline constexpr float kEpsilon = 1e-5f;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

// t wrapped into [0, length).
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// t bouncing between 0 and length: 0 → length → 0 over every 2 * length.
inline float pingPong(float t, float length) {
    const float w = repeat(t, length * 2.0f);
    return length - std::fabs(w - length);
}

// 1 for v >= 0 (zero included), -1 otherwise.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// Shortest signed difference from angle a to angle b, in (-180, 180].
inline float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Interpolates angles along the shortest way round (t clamped).
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// Equal within a relative tolerance of 1e-6 (absolute 1e-6 near zero).
inline bool approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, 1e-6f);
}

// Critically damped spring towards target; velocity is carried between calls. Reaches the
// target in about smoothTime seconds, never overshoots, speed capped at maxSpeed.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// Nearest integer, exact halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2).
// NaN gives 0; values beyond the range of long long saturate.
long long roundHalfEven(double value);
// value rounded to `decimals` places (negative: tens, hundreds...), halves to even. The scaled
// value is first taken to 15 significant digits, so a decimal half that binary cannot hold
// exactly (2.675 is stored as 2.67499999...) still counts as a half: 2.675 → 2.68,
// 0.125 → 0.12, 0.135 → 0.14. Values too large to carry a fraction come back unchanged.
double roundHalfEvenTo(double value, int decimals);

inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Nearest integer, halves to even.
inline int roundToInt(float v) { return static_cast<int>(roundHalfEven(v)); }

// Improved Perlin gradient noise on the plane, in [0, 1]; 0.5 on every integer lattice point.
// Deterministic: the same inputs give the same value on every run and machine.
float perlinNoise(float x, float y);

} // namespace vv::mathf
