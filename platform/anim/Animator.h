#pragma once
// A state machine of clips on this object: named states (each with an optional clip, a speed
// and a loop switch), trigger and bool parameters, and transitions from one state (or any
// state) to another when their conditions hold and, if they have one, their exit time has
// passed. It advances in update by the frame's scaled time times speed, samples the current
// state's clip, then takes at most one transition; the switch is instant. A trigger stays set
// until a transition uses it or it is reset. Enabling the component enters the default state.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace vv {

struct AnimatorStateSettings {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // none: the state holds the pose and ends at once
    float speed = 1;
    bool loop = false;
};

enum class AnimatorConditionKind { Trigger, BoolTrue, BoolFalse };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionKind kind = AnimatorConditionKind::Trigger;
};

struct AnimatorTransition {
    std::string from; // "" from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // share of the state's clip played (1 = its end; above 1 for later loops)
};

class Animator : public Behaviour<Animator> {
public:
    float speed = 1;

    // The first state added is the default unless set otherwise.
    void addState(AnimatorStateSettings state);
    void addTransition(AnimatorTransition transition);
    void setDefaultState(std::string name) { m_defaultState = std::move(name); }

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Enters a state from its start at once; false with a log line for an unknown name.
    bool play(std::string_view stateName);
    const std::string& currentStateName() const { return m_current; }
    bool isInState(std::string_view name) const { return m_current == name; }
    // Time in the current state over its clip's length (1 at the end of the first play).
    float normalizedTime() const;

    void onEnable() override;
    void update() override;

private:
    const AnimatorStateSettings* find(std::string_view name) const;
    void enter(const std::string& name);
    bool conditionsHold(const AnimatorTransition& t) const;
    void sampleCurrent();

    std::vector<AnimatorStateSettings> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::string m_defaultState;
    std::unordered_map<std::string, bool> m_bools;
    std::unordered_map<std::string, bool> m_triggers;
    std::string m_current;
    float m_stateTime = 0; // seconds in the current state, after speeds
};

} // namespace vv
