/*
 * Evaluates a colour ramp from two independent key lists, one for colour and one for alpha.
 * setKeys clamps and sorts both, which the binary search in sample depends on; evaluate samples
 * each list that has keys and joins the results.
 */
#include "platform/math/Gradient.h"

#include <algorithm>
#include <utility>

#include "platform/math/Mathf.h"

namespace vv {

namespace {

// Linear blend over keys sorted by time; get(key) is the value a key carries.
template <typename Key, typename Get>
auto sample(const std::vector<Key>& keys, float t, Get get) {
    // The list must not be empty, because its ends are read straight away; evaluate checks this
    // first.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float value, const Key& key) { return value < key.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
    // Alpha 0 at time 0.2 and 1 at 0.6, sampled at 0.3, gives f = 0.25 and alpha 0.25.
    return get(*prev) + (get(*next) - get(*prev)) * f;
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    setKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Clamping comes before sorting: keys at 1.5 and 1.2 both become 1 and stay in the order
    // given.
    for (auto& k : colorKeys) k.time = mathf::clamp01(k.time);
    for (auto& k : alphaKeys) k.time = mathf::clamp01(k.time);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
}

Color Gradient::evaluate(float t) const {
    t = mathf::clamp01(t);
    Color c = Color::white();
    if (!m_colorKeys.empty()) c = sample(m_colorKeys, t, [](const GradientColorKey& k) { return k.color; });
    // Overwrites the alpha that came with the colour keys, so theirs has no effect.
    c.a = m_alphaKeys.empty() ? 1.0f : sample(m_alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace vv
