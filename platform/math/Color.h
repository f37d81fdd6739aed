#pragma once
// Linear RGBA colours as floats in [0, 1] (Color) and as bytes (Color32). Operations do not
// clamp, so HDR-ish intermediate values survive; conversion to bytes clamps.
#include <cstdint>
#include <string>

namespace vv {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // Hue, saturation and value all in [0, 1] (hue 0 = red, 1/3 = green, 2/3 = blue); alpha 1.
    static Color fromHSV(float h, float s, float v);
    // Inverse of fromHSV; grays give hue 0, black gives saturation 0. Alpha is ignored.
    void toHSV(float& h, float& s, float& v) const;
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Clamps each channel to [0, 1] and rounds to the nearest byte.
Color32 toColor32(const Color& c);
Color toColor(Color32 c);

inline Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
inline Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Componentwise tint.
inline Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
inline Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
inline Color operator*(float s, const Color& c) { return c * s; }
inline Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
inline bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }
inline bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
inline bool operator!=(Color32 x, Color32 y) { return !(x == y); }

Color lerpUnclamped(const Color& x, const Color& y, float t);
// t clamped to [0, 1].
Color lerp(const Color& x, const Color& y, float t);
bool approxEqual(const Color& x, const Color& y, float eps = 1e-4f);
// "(1.000, 0.500, 0.000, 1.000)": r, g, b, a.
std::string toString(const Color& c);

} // namespace vv
