#pragma once
// The legacy animation player: clips added under names, one played at a time on this object
// (and the descendants the clip names). It advances in update by the frame's scaled time
// times the state's speed and samples the clip; a Once clip samples its last pose at the end
// and stops. playAutomatically plays the default clip when the component is enabled.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace vv {

struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    WrapMode wrapMode = WrapMode::Once; // taken from the clip when added
    float time = 0;                     // seconds, unwrapped
    float speed = 1;
    bool playing = false;
};

class Animation : public Behaviour<Animation> {
public:
    // The clip that play() plays; addClip sets it when it is empty.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;

    // Adds (or replaces) a state; a null clip is ignored with a log line.
    void addClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void removeClip(std::string_view name);
    int clipCount() const { return static_cast<int>(m_states.size()); }
    AnimationState* state(std::string_view name);

    // Plays the default clip; false when there is none.
    bool play();
    // Plays a named state from its start (or keeps it going if it already plays) and stops
    // the others; false with a log line for an unknown name.
    bool play(std::string_view name);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Samples the playing state at its current time now, without advancing.
    void sample();

    void onEnable() override;
    void update() override;

private:
    AnimationState* findOrAddDefault();
    void advance(AnimationState& s, float dt);

    std::vector<AnimationState> m_states;
};

} // namespace vv
