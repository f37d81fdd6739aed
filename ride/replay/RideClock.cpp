/*
 * Converts between the engine's clock and a recording's flat array purely by position, so both
 * functions must keep the same order, from time at 0 to the accumulator at 12. Moving or inserting
 * a value would load existing recordings into the wrong members.
 */
#include "ride/replay/RideClock.h"

namespace velvane::ride {

std::array<double, RideRecording::kClockValues> clockValues(const vv::Engine::Clock& c) {
    const vv::Time& t = c.time;
    return {t.time,
            t.unscaledTime,
            t.realtimeSinceStartup,
            t.fixedTime,
            t.deltaTime,
            t.unscaledDeltaTime,
            t.realDeltaSeconds,
            t.timeScale,
            t.fixedDeltaTime,
            t.maximumDeltaTime,
            static_cast<double>(t.frameCount),
            t.inFixedStep ? 1.0 : 0.0,
            c.fixedAccumulator};
}

vv::Engine::Clock clockOf(const RideRecording& r) {
    const auto& v = r.clock;
    vv::Engine::Clock c;
    vv::Time& t = c.time;
    t.time = v[0];
    t.unscaledTime = v[1];
    t.realtimeSinceStartup = v[2];
    t.fixedTime = v[3];
    t.deltaTime = static_cast<float>(v[4]);
    t.unscaledDeltaTime = static_cast<float>(v[5]);
    t.realDeltaSeconds = v[6];
    t.timeScale = static_cast<float>(v[7]);
    t.fixedDeltaTime = static_cast<float>(v[8]);
    t.maximumDeltaTime = static_cast<float>(v[9]);
    t.frameCount = static_cast<long long>(v[10]);
    // The recorded flag at index 11 is not read: a restored clock starts outside a physics step.
    t.inFixedStep = false;
    c.fixedAccumulator = v[12];
    return c;
}

} // namespace velvane::ride
