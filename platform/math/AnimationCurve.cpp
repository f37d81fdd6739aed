/*
 * Builds keyframe curves and samples them at a given time. The constructor sorts the keys it
 * receives and addKey inserts at the sorted place, so evaluate can find its segment by binary
 * search. The factories only choose keys and tangents, then go through the constructor.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <utility>

namespace vv {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Keys with equal times are kept in the order given, whereas addKey refuses a second key at
    // the same time.
    std::stable_sort(m_keys.begin(), m_keys.end(), earlier);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Giving both inner tangents the slope between the keys makes the cubic a straight line: (0,
    // 1) to (2, 5) has slope 2. Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) { return AnimationCurve({{t0, v}, {t1, v}}); }

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}});
}

int AnimationCurve::addKey(float time, float value) { return addKey(Keyframe{time, value}); }

int AnimationCurve::addKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, so a key at the same time can only be at
    // this position.
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, earlier);
    if (at != m_keys.end() && at->time == key.time) return -1;
    const auto index = at - m_keys.begin();
    m_keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) return;
    m_keys.erase(m_keys.begin() + index);
}

float AnimationCurve::evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    if (!(t > m_keys.front().time)) return m_keys.front().value; // also catches NaN
    if (t >= m_keys.back().time) return m_keys.back().value;
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                       [](float value, const Keyframe& key) { return value < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. With flat
    // keys (0, 0) and (2, 4), t = 1 gives s = 0.5, h00 = h01 = 0.5 and the result 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace vv
