/*
 * Stores one curve per pair of path and channel and turns a time into local positions and scales.
 * Callers first fold their running time with wrapTime, then pass the result to sample, which looks
 * up each path below the root again on every call.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace vv {

void AnimationClip::setCurve(std::string relativePath, AnimatedChannel channel, AnimationCurve curve) {
    for (Binding& b : m_bindings) {
        if (b.path == relativePath && b.channel == channel) {
            b.curve = std::move(curve);
            return;
        }
    }
    m_bindings.push_back({std::move(relativePath), channel, std::move(curve)});
}

float AnimationClip::length() const {
    float length = 0;
    for (const Binding& b : m_bindings)
        if (!b.curve.keys().empty()) length = std::max(length, b.curve.keys().back().time);
    // Curves without keys add nothing, so a clip with no keys has length 0.
    return length;
}

float AnimationClip::wrapTime(float seconds, WrapMode mode) const {
    const float len = length();
    // Without a length there is no range to fold into. For a length of 2, a time of 3.5 becomes 2
    // with Once, 1.5 with Loop and 0.5 with PingPong.
    if (len <= 0) return 0;
    switch (mode) {
    case WrapMode::Once: return mathf::clamp(seconds, 0.0f, len);
    case WrapMode::Loop: return mathf::repeat(seconds, len);
    case WrapMode::PingPong: return mathf::pingPong(seconds, len);
    }
    return 0;
}

void AnimationClip::sample(GameObject& root, float seconds) const {
    // Gather each transform's channels first so one transform gets one write per sample.
    struct Pose {
        GameObject* object;
        Vector3 position, scale;
    };
    std::vector<Pose> poses;
    for (const Binding& b : m_bindings) {
        GameObject* target = b.path.empty() ? &root : root.find(b.path);
        if (!target) continue;
        auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.object == target; });
        if (it == poses.end()) {
            // Starting from the current pose lets axes without a curve keep their values when the
            // whole vector is written back.
            poses.push_back({target, target->transform().localPosition(), target->transform().localScale()});
            it = poses.end() - 1;
        }
        const float v = b.curve.evaluate(seconds);
        switch (b.channel) {
        case AnimatedChannel::LocalPositionX: it->position.x = v; break;
        case AnimatedChannel::LocalPositionY: it->position.y = v; break;
        case AnimatedChannel::LocalPositionZ: it->position.z = v; break;
        case AnimatedChannel::LocalScaleX: it->scale.x = v; break;
        case AnimatedChannel::LocalScaleY: it->scale.y = v; break;
        case AnimatedChannel::LocalScaleZ: it->scale.z = v; break;
        }
    }
    for (const Pose& p : poses) {
        Transform& t = p.object->transform();
        // An unchanged vector is not written, so a still pose does not touch the transform.
        if (t.localPosition() != p.position) t.setLocalPosition(p.position);
        if (t.localScale() != p.scale) t.setLocalScale(p.scale);
    }
}

} // namespace vv
