/*
 * Turns a particle setting into a number or colour from a time and a random number that the caller
 * supplies. The factories store a mode with its data, and evaluate switches on that mode. For a
 * curve, m_max holds the multiplier.
 */
#include "platform/render/particles/ParticleValues.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace vv {

ParticleValue ParticleValue::curve(AnimationCurve curve, float multiplier) {
    ParticleValue v;
    v.m_mode = Mode::Curve;
    v.m_min = v.m_max = multiplier;
    v.m_curve = std::move(curve);
    return v;
}

float ParticleValue::evaluate(float t, float random01) const {
    switch (m_mode) {
    case Mode::Constant: return m_min;
    // Min 2 and max 6 with random01 0.25 give 3.
    case Mode::RandomBetween: return mathf::lerpUnclamped(m_min, m_max, random01);
    // Time is clamped here, so a caller slightly outside 0 to 1 gets the curve's end value.
    case Mode::Curve: return m_curve.evaluate(mathf::clamp01(t)) * m_max;
    }
    return m_min;
}

float ParticleValue::maxValue() const {
    if (m_mode != Mode::Curve) return std::max(m_min, m_max);
    float best = 0;
    for (const Keyframe& k : m_curve.keys()) best = std::max(best, k.value * m_max);
    return best;
}

ParticleColor ParticleColor::gradient(Gradient gradient) {
    ParticleColor c;
    c.m_mode = Mode::Gradient;
    c.m_gradient = std::move(gradient);
    return c;
}

Color ParticleColor::evaluate(float t, float random01) const {
    switch (m_mode) {
    case Mode::Constant: return m_min;
    case Mode::RandomBetween: return lerpUnclamped(m_min, m_max, random01);
    case Mode::Gradient: return m_gradient.evaluate(t);
    }
    return m_min;
}

} // namespace vv
