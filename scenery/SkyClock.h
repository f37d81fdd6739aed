#pragma once
// The arithmetic of the time-of-day sky, apart from any scene: the clock's step on the day's
// circle, which two shades the clock lies between and how far, the sky's column of colours,
// the stars' brightness over their night window, and the sky's size for a camera view.
// Clock values are seconds of the day, 0 ≤ t < 86400. Pure functions, callable anywhere.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/math/Vector.h"

namespace velvane::scenery {

// One shade of the sky from its time of day on: the gradient runs bottom to top.
struct DistinctTimeShade {
    int hour = 0;
    int minute = 0;
    vv::Gradient myGrad;
};

// The sky heights a TimeandSky offers, in pixels.
enum class SkyResolution : int {
    Res16 = 16,
    Res32 = 32,
    Res64 = 64,
    Res128 = 128,
    Res256 = 256,
    Res512 = 512,
    Res1024 = 1024,
    Res2048 = 2048,
};
inline constexpr int kDefaultSkyPixels = 128;
// The height in pixels, or 0 for a value that is none of the eight.
int skyPixels(SkyResolution resolution);

inline constexpr double kSecondsPerDay = 86400;
// Any number of seconds onto the day's circle (whole days of either sign drop away).
double wrapDaySeconds(double seconds);
// The clock after a frame: timeRate simulated seconds per real second, for frameSeconds.
double stepClock(double seconds, float timeRate, float frameSeconds);

// The shades on either side of the clock: the one with the least time since it began and the
// one with the least time until it begins, the earlier in the array on equal times.
struct ShadePick {
    int previous = 0;
    int next = 0;
    double sinceSeconds = 0;
    double untilSeconds = 0;
};
// shades must not be empty.
ShadePick pickShades(const std::vector<DistinctTimeShade>& shades, double t);

// The two gradients to blend and the weight of the second: from the previous shade to the next
// going forwards, from the next to the previous going backwards; weight 0 when on a shade.
struct ShadeBlend {
    int from = 0;
    int to = 0;
    float weight = 0;
};
ShadeBlend blendShades(const ShadePick& pick, float timeRate);

// The sky's column, row 0 at the bottom, each row's colours evaluated at row / rows.
// shades must not be empty; rows ≥ 1.
std::vector<vv::Color32> skyColumn(const std::vector<DistinctTimeShade>& shades, double t, float timeRate, int rows);

// The stars' alpha at t for the window from start to end (seconds of the day, across midnight
// when end < start) with fades in and out of fadeSeconds: 0 outside, 1 well inside, rising
// and falling linearly at the ends, by the nearer end when the fades would overlap; a zero
// fade switches at once.
float starAlpha(double t, int startSeconds, int endSeconds, int fadeSeconds);

// The sky's size to cover a view of orthographicSize (half its height, metres) and aspect
// with a 1 × rows texture at 100 pixels a metre: its scale, and half its covered width and
// height in metres, each times camSizeMultiplier.
struct SkySize {
    vv::Vector2 scale;
    float backgroundWidth = 0;
    float backgroundHeight = 0;
};
SkySize skySize(float orthographicSize, float aspect, int rows, float camSizeMultiplier);

} // namespace velvane::scenery
