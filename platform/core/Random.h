#pragma once
// A seedable random source with the same sequence on every machine (xoshiro128**), and the
// engine-wide instance that components draw from (seeded by --seed).
#include <algorithm>
#include <array>
#include <cstdint>

namespace vv {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);

    uint32_t nextU32();
    // Uniform in [0, 1].
    float value();
    // Uniform in [min, max] for floats.
    float range(float min, float max);
    // Uniform in [min, max) for integers; min when max <= min.
    int range(int min, int max);

    // The whole state, to continue a sequence elsewhere (a replay).
    using State = std::array<uint32_t, 4>;
    State state() const { return {m_s[0], m_s[1], m_s[2], m_s[3]}; }
    void setState(const State& state) { std::copy(state.begin(), state.end(), m_s); }

    static Random& shared();

private:
    uint32_t m_s[4];
};

} // namespace vv
