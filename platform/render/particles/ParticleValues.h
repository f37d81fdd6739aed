#pragma once
// Values that particle settings take: a constant, a random pick between two constants, or a
// curve (ParticleValue); a colour, a random pick between two colours, or a gradient
// (ParticleColor). Start values are evaluated at the system's normalised cycle time, values
// over a lifetime at the particle's normalised age; the random pick comes from a number in
// [0, 1] that the caller supplies (per particle, so a particle keeps its pick for life).
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

namespace vv {

class ParticleValue {
public:
    enum class Mode { Constant, RandomBetween, Curve };

    ParticleValue() = default;
    ParticleValue(float constant) : m_min(constant), m_max(constant) {}
    ParticleValue(float min, float max) : m_mode(Mode::RandomBetween), m_min(min), m_max(max) {}
    static ParticleValue curve(AnimationCurve curve, float multiplier = 1);

    // t in [0, 1] drives the curve; random01 in [0, 1] picks between the two constants.
    float evaluate(float t, float random01) const;

    Mode mode() const { return m_mode; }
    float constantMin() const { return m_min; }
    float constantMax() const { return m_max; }
    const AnimationCurve& curveValue() const { return m_curve; }
    // The largest value the setting can give (for capacity and bounds estimates).
    float maxValue() const;

private:
    Mode m_mode = Mode::Constant;
    float m_min = 0;
    float m_max = 0;
    AnimationCurve m_curve;
};

class ParticleColor {
public:
    enum class Mode { Constant, RandomBetween, Gradient };

    ParticleColor() = default;
    ParticleColor(Color constant) : m_min(constant), m_max(constant) {}
    ParticleColor(Color min, Color max) : m_mode(Mode::RandomBetween), m_min(min), m_max(max) {}
    static ParticleColor gradient(Gradient gradient);

    Color evaluate(float t, float random01) const;
    Mode mode() const { return m_mode; }

private:
    Mode m_mode = Mode::Constant;
    Color m_min = Color::white();
    Color m_max = Color::white();
    Gradient m_gradient;
};

} // namespace vv
