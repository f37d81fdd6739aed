#pragma once
// Internal to the particle system: where a shape puts a new particle, and the stable random
// numbers a particle draws from its seed for the over-lifetime modules.
#include <cstdint>

#include "platform/math/Vector.h"

namespace vv {

class Random;
struct ParticleShape;

struct ShapeSample {
    Vector3 position;  // in the emitter's frame, shape placement applied
    Vector3 direction; // unit
};

ShapeSample sampleShape(const ParticleShape& shape, Random& random);
Vector3 randomUnitVector(Random& random);

// A number in [0, 1] fixed by (seed, salt); each module uses its own salt.
inline float particleRandom(uint32_t seed, uint32_t salt) {
    uint32_t h = seed ^ (salt * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

} // namespace vv
