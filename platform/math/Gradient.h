#pragma once
// A colour ramp over time 0..1: colour keys give r, g, b and alpha keys give a, each blended
// linearly between neighbouring keys and held constant before the first and after the last.
// Keys are sorted by time (times clamped to [0, 1]); with no keys of a kind the ramp is white
// (colour) or opaque (alpha). Used by effects and UI each frame; evaluate is cheap.
#include <vector>

#include "platform/math/Color.h"

namespace vv {

struct GradientColorKey {
    Color color;
    float time = 0; // 0..1
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0; // 0..1
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }

    // t outside [0, 1] is clamped.
    Color evaluate(float t) const;

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

} // namespace vv
