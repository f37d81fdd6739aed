/*
 * Picks a start position and direction for a new particle from the shape settings. sampleShape is
 * the entry: it draws a sample in the shape's own frame through sampleLocal, applies the shape's
 * scale, rotation and offset, and may then blend in a random direction. The results come from the
 * Random passed in, so the number and order of draws affect whatever is drawn from it afterwards.
 */
#include "platform/render/particles/detail/ParticleSampling.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/particles/ParticleModules.h"

namespace vv {

namespace {

// A radius in [r * (1 - thickness), r], uniform over the area (power 2) or volume (power 3).
float sampleRadius(float radius, float thickness, float power, Random& random) {
    // Thickness 0 gives the rim alone, 1 the whole shape. Radius 2, thickness 0.5 and power 2 give
    // lo 0.25; a draw of 0.5 makes u 0.625 and the result about 1.58.
    const float inner = 1.0f - mathf::clamp01(thickness);
    const float lo = std::pow(inner, power);
    const float u = mathf::lerpUnclamped(lo, 1.0f, random.value());
    return radius * std::pow(u, 1.0f / power);
}

ShapeSample sampleLocal(const ParticleShape& shape, Random& random) {
    switch (shape.type) {
    case ParticleShapeType::Point: return {{}, Vector3::forward()};
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
        Vector3 dir = randomUnitVector(random);
        // Mirrors the lower half upwards, which keeps the spread over the hemisphere even.
        if (shape.type == ParticleShapeType::Hemisphere) dir.z = std::fabs(dir.z);
        return {dir * sampleRadius(shape.radius, shape.radiusThickness, 3, random), dir};
    }
    case ParticleShapeType::Circle: {
        const float a = random.value() * shape.arcDegrees * mathf::kDeg2Rad;
        const Vector3 dir{std::cos(a), std::sin(a), 0};
        return {dir * sampleRadius(shape.radius, shape.radiusThickness, 2, random), dir};
    }
    case ParticleShapeType::Cone: {
        const float a = random.value() * shape.arcDegrees * mathf::kDeg2Rad;
        const Vector3 ring{std::cos(a), std::sin(a), 0};
        // The share of the way to the rim sets how far the direction tilts towards the angle.
        const float share = sampleRadius(1.0f, shape.radiusThickness, 2, random);
        // Clamped below 90 degrees, where the tangent grows without bound. At 45 degrees the
        // spread is 1, so share 0.5 tilts by about 27 degrees and the rim by the full 45.
        const float spread = std::tan(mathf::clamp(shape.angleDegrees, 0.0f, 89.9f) * mathf::kDeg2Rad);
        const Vector3 dir = (ring * (share * spread) + Vector3::forward()).normalized();
        return {ring * (share * shape.radius), dir};
    }
    case ParticleShapeType::Box: {
        // A unit cube about the origin; its real size comes from shape.scale in sampleShape.
        const Vector3 p{random.range(-0.5f, 0.5f), random.range(-0.5f, 0.5f), random.range(-0.5f, 0.5f)};
        return {p, Vector3::forward()};
    }
    case ParticleShapeType::Edge:
        return {{random.range(-shape.radius, shape.radius), 0, 0}, Vector3::up()};
    }
    return {{}, Vector3::forward()};
}

} // namespace

Vector3 randomUnitVector(Random& random) {
    // Even heights with even angles cover a sphere evenly. The fmax below keeps rounding from
    // passing a negative number to the root.
    const float z = random.range(-1.0f, 1.0f);
    const float a = random.value() * 2.0f * mathf::kPi;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

ShapeSample sampleShape(const ParticleShape& shape, Random& random) {
    if (!shape.enabled) return {{}, Vector3::forward()};
    ShapeSample s = sampleLocal(shape, random);
    const Quaternion rotation = Quaternion::euler(shape.rotationDegrees);
    // Scale comes before rotation, so it acts along the shape's own axes; the direction is rotated
    // but not scaled.
    s.position = rotation * scale(s.position, shape.scale) + shape.position;
    s.direction = rotation * s.direction;
    if (shape.randomDirectionAmount > 0) {
        const Vector3 r = randomUnitVector(random);
        const Vector3 mixed = lerpUnclamped(s.direction, r, mathf::clamp01(shape.randomDirectionAmount));
        // Opposite directions can cancel to almost nothing, which can't be normalised; the random
        // one is used then.
        s.direction = mixed.sqrLength() > mathf::kEpsilon ? mixed.normalized() : r;
    }
    return s;
}

} // namespace vv
