#pragma once
// A keyframe clip for the animation player and the animator: float curves on the local
// position and local scale of an object's transform or of a descendant (by a path of names
// below it, "" for the object itself). Time in seconds; the length is the last key's time
// over all curves. Sampling writes only the channels the clip has curves for.
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"

namespace vv {

class GameObject;

enum class WrapMode {
    Once,    // plays to the end, holds the last pose and stops
    Loop,    // starts over at the end
    PingPong // runs back and forth
};

enum class AnimatedChannel { LocalPositionX, LocalPositionY, LocalPositionZ, LocalScaleX, LocalScaleY, LocalScaleZ };

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "") : name(std::move(name)) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Once;

    // Replaces any curve on the same path and channel.
    void setCurve(std::string relativePath, AnimatedChannel channel, AnimationCurve curve);
    void setCurve(AnimatedChannel channel, AnimationCurve curve) { setCurve("", channel, std::move(curve)); }
    void clearCurves() { m_bindings.clear(); }
    bool empty() const { return m_bindings.empty(); }

    float length() const;
    // Time folded into [0, length] by the given wrap mode.
    float wrapTime(float seconds, WrapMode mode) const;
    float wrapTime(float seconds) const { return wrapTime(seconds, wrapMode); }
    // Poses root (and the descendants the clip names) at a time already wrapped. A path that
    // does not exist below root is skipped.
    void sample(GameObject& root, float seconds) const;

private:
    struct Binding {
        std::string path;
        AnimatedChannel channel;
        AnimationCurve curve;
    };
    std::vector<Binding> m_bindings;
};

} // namespace vv
