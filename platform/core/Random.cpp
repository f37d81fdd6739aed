/*
 * Expands a 64-bit seed into four state words, then steps them to draw raw integers, floats and
 * ranges.
 */
#include "platform/core/Random.h"

namespace vv {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    // Each call advances x, so the two results differ and cannot both be zero; an all-zero state
    // would only ever yield zeros.
    const uint64_t a = splitmix(x), b = splitmix(x);
    m_s[0] = static_cast<uint32_t>(a);
    m_s[1] = static_cast<uint32_t>(a >> 32);
    m_s[2] = static_cast<uint32_t>(b);
    m_s[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::nextU32() {
    const uint32_t result = rotl(m_s[1] * 5, 7) * 9;
    const uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 11);
    return result;
}

// 24 bits fit a float exactly, so the largest draw gives exactly 1.
float Random::value() { return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // For range(10, 20), a draw of 0x80000000 gives 10 * 2^31 >> 32 = 5, hence 15.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(nextU32()) * span) >> 32));
}

Random& Random::shared() {
    thread_local Random instance;
    return instance;
}

} // namespace vv
