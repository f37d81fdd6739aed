#pragma once
// A float curve through keyframes: cubic Hermite between neighbouring keys using the left key's
// outTangent and the right key's inTangent (value units per time unit), held at the first and
// last key's value outside the key range. An empty curve evaluates to 0. Keys stay sorted by time.
#include <vector>

namespace vv {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Constant value v over [t0, t1].
    static AnimationCurve constant(float t0, float t1, float v);
    // Smooth start and stop (flat tangents) from (t0, v0) to (t1, v1).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // Inserts a key with flat tangents and returns its index; -1 (curve unchanged) if a key
    // already sits at that time.
    int addKey(float time, float value);
    int addKey(const Keyframe& key);
    // Ignores an index out of range.
    void removeKey(int index);

    float evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace vv
