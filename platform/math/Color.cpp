/*
 * Converts colours between float, byte and HSV forms, and blends, compares and prints them. The
 * byte conversions and lerp are thin layers over fromBytes and lerpUnclamped, so a change there
 * reaches them too.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"

namespace vv {

Color Color::fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color Color::fromHSV(float h, float s, float v) {
    s = mathf::clamp01(s);
    v = mathf::clamp01(v);
    // Hue wraps around, so 1.25 gives the same colour as 0.25.
    const float sector = mathf::repeat(h, 1.0f) * 6.0f;
    // repeat may return exactly 1, which makes sector 6; the clamp keeps that in the last sector
    // with f = 1, which is red again.
    const int i = std::clamp(mathf::floorToInt(sector), 0, 5);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // For h = 0.25 and s = v = 1, sector is 1.5, so i = 1, f = 0.5, q = 0.5 and the colour is
    // (0.5, 1, 0).
    switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

void Color::toHSV(float& h, float& s, float& v) const {
    const float hi = std::fmax(r, std::fmax(g, b));
    const float lo = std::fmin(r, std::fmin(g, b));
    const float span = hi - lo;
    v = hi;
    s = hi > 0.0f ? span / hi : 0.0f;
    if (span <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0.0f;
    if (hi == r) sixths = (g - b) / span;
    else if (hi == g) sixths = 2.0f + (b - r) / span;
    else sixths = 4.0f + (r - g) / span;
    // The red case can go negative: magenta gives -1 sixth, which wraps to 5/6.
    h = mathf::repeat(sixths / 6.0f, 1.0f);
}

Color32 toColor32(const Color& c) {
    auto byte = [](float f) {
        // NaN becomes 0. A channel of 0.5 scales to 127.5 and rounds to the even 128.
        return static_cast<std::uint8_t>(mathf::roundToInt(mathf::clamp01(std::isnan(f) ? 0.0f : f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color toColor(Color32 c) { return Color::fromBytes(c.r, c.g, c.b, c.a); }

Color lerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }

Color lerp(const Color& x, const Color& y, float t) { return lerpUnclamped(x, y, mathf::clamp01(t)); }

bool approxEqual(const Color& x, const Color& y, float eps) {
    // A NaN channel fails its comparison, so such a colour does not even match itself.
    return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps && std::fabs(x.b - y.b) <= eps &&
           std::fabs(x.a - y.a) <= eps;
}

std::string toString(const Color& c) {
    char text[256];
    // The longest float takes 44 characters in this format, so four of them with the punctuation
    // fit the buffer.
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return text;
}

} // namespace vv
