/*
 * Works on a day's circle of 86400 seconds and turns clock values into colours, star brightness
 * and sizes. skyColumn picks the neighbouring shades, blends them by distance and evaluates both
 * gradients for each row, while stepClock and starAlpha rely on wrapDaySeconds to pass midnight.
 * Nothing is kept between calls.
 */
#include "scenery/SkyClock.h"

#include <algorithm>
#include <cmath>

namespace velvane::scenery {

int skyPixels(SkyResolution resolution) {
    switch (resolution) {
    case SkyResolution::Res16:
    case SkyResolution::Res32:
    case SkyResolution::Res64:
    case SkyResolution::Res128:
    case SkyResolution::Res256:
    case SkyResolution::Res512:
    case SkyResolution::Res1024:
    case SkyResolution::Res2048:
        return static_cast<int>(resolution);
    }
    return 0;
}

double wrapDaySeconds(double seconds) {
    // fmod of an infinite value is NaN, and a NaN clock would stay NaN on every later step.
    if (!std::isfinite(seconds)) return 0;
    const double wrapped = std::fmod(seconds, kSecondsPerDay);
    const double inDay = wrapped < 0 ? wrapped + kSecondsPerDay : wrapped;
    // A tiny negative remainder rounds up to a whole day.
    return inDay >= kSecondsPerDay ? 0 : inDay;
}

double stepClock(double seconds, float timeRate, float frameSeconds) {
    return wrapDaySeconds(seconds + static_cast<double>(timeRate) * static_cast<double>(frameSeconds));
}

ShadePick pickShades(const std::vector<DistinctTimeShade>& shades, double t) {
    ShadePick pick;
    pick.sinceSeconds = pick.untilSeconds = kSecondsPerDay + 1;
    for (size_t i = 0; i < shades.size(); ++i) {
        const double ts = shades[i].hour * 3600.0 + shades[i].minute * 60.0;
        // Across midnight: at 01:00 (3600) a shade of 23:00 (82800) began 7200 s ago and begins
        // again in 79200 s.
        const double since = t - ts + (t < ts ? kSecondsPerDay : 0);
        const double until = ts - t + (t > ts ? kSecondsPerDay : 0);
        if (since < pick.sinceSeconds) {
            pick.sinceSeconds = since;
            pick.previous = static_cast<int>(i);
        }
        if (until < pick.untilSeconds) {
            pick.untilSeconds = until;
            pick.next = static_cast<int>(i);
        }
    }
    return pick;
}

ShadeBlend blendShades(const ShadePick& pick, float timeRate) {
    const double sum = pick.sinceSeconds + pick.untilSeconds;
    // Both directions give the same mix: a quarter of the way on, forwards weighs the next shade
    // 0.25 and backwards weighs the previous one 0.75. A change of sign therefore causes no jump
    // in colour.
    if (timeRate >= 0)
        return {pick.previous, pick.next, sum == 0 ? 0.0f : static_cast<float>(pick.sinceSeconds / sum)};
    return {pick.next, pick.previous, sum == 0 ? 0.0f : static_cast<float>(pick.untilSeconds / sum)};
}

std::vector<vv::Color32> skyColumn(const std::vector<DistinctTimeShade>& shades, double t, float timeRate, int rows) {
    const ShadeBlend blend = blendShades(pickShades(shades, t), timeRate);
    const vv::Gradient& one = shades[static_cast<size_t>(blend.from)].myGrad;
    const vv::Gradient& two = shades[static_cast<size_t>(blend.to)].myGrad;
    std::vector<vv::Color32> column;
    column.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(rows);
        column.push_back(vv::toColor32(vv::lerp(one.evaluate(at), two.evaluate(at), blend.weight)));
    }
    return column;
}

float starAlpha(double t, int startSeconds, int endSeconds, int fadeSeconds) {
    // A window from 20:00 to 05:00 gives 18000 - 72000 = -54000, which wraps to 32400 s, nine
    // hours.
    const double length = wrapDaySeconds(endSeconds - startSeconds);
    const double since = wrapDaySeconds(t - startSeconds);
    if (since > length) return 0;
    if (fadeSeconds <= 0) return 1;
    const double nearerEnd = std::min(since, length - since);
    return static_cast<float>(std::min(1.0, nearerEnd / fadeSeconds));
}

SkySize skySize(float orthographicSize, float aspect, int rows, float camSizeMultiplier) {
    const float r = static_cast<float>(rows);
    // A sprite of 128 rows at 100 pixels a metre has a half height of 0.64 m, so a half view of 5
    // m needs a scale of 7.8125. The texture is one pixel wide, hence the extra factor of the rows
    // in x.
    const float a = orthographicSize / (r / 200);
    SkySize size;
    size.scale = vv::Vector2{a * aspect * r, a} * camSizeMultiplier;
    size.backgroundWidth = a * aspect * camSizeMultiplier * r / 200;
    size.backgroundHeight = a * camSizeMultiplier * r / 200;
    return size;
}

} // namespace velvane::scenery
