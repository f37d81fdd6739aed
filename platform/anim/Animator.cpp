/*
 * Runs a small state machine over clips: one current state, found by name, plus transitions
 * guarded by triggers, bools and exit time. Each update advances the state's time, poses the
 * object, then takes at most one transition, which poses it again from the new state's start.
 * Parameters set between updates are read at the next one, and nothing moves until a state has
 * been entered.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vv {

void Animator::addState(AnimatorStateSettings state) {
    // The first state added becomes the default; replacing a state of the same name keeps its
    // place.
    if (m_defaultState.empty()) m_defaultState = state.name;
    for (AnimatorStateSettings& s : m_states) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    m_states.push_back(std::move(state));
}

void Animator::addTransition(AnimatorTransition transition) { m_transitions.push_back(std::move(transition)); }

void Animator::setTrigger(std::string_view name) { m_triggers[std::string(name)] = true; }
void Animator::resetTrigger(std::string_view name) { m_triggers[std::string(name)] = false; }
void Animator::setBool(std::string_view name, bool value) { m_bools[std::string(name)] = value; }

bool Animator::getBool(std::string_view name) const {
    const auto it = m_bools.find(std::string(name));
    // A bool that was never set reads as false.
    return it != m_bools.end() && it->second;
}

const AnimatorStateSettings* Animator::find(std::string_view name) const {
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const auto& s) { return s.name == name; });
    return it == m_states.end() ? nullptr : &*it;
}

bool Animator::play(std::string_view stateName) {
    if (!find(stateName)) {
        log::warning("animator: no state named '" + std::string(stateName) + "' on " + gameObject().path());
        return false;
    }
    enter(std::string(stateName));
    return true;
}

// Restarts the time even when the state is already current, and samples so the new pose shows at
// once.
void Animator::enter(const std::string& name) {
    m_current = name;
    m_stateTime = 0;
    sampleCurrent();
}

float Animator::normalizedTime() const {
    const AnimatorStateSettings* s = find(m_current);
    if (!s) return 0;
    const float length = s->clip ? s->clip->length() : 0;
    // Not wrapped: a looping state reads 2.5 halfway through its third pass. A state with no clip
    // or no length reads 1, so an exit time of up to 1 is met immediately.
    return length > 0 ? m_stateTime / length : 1;
}

void Animator::sampleCurrent() {
    const AnimatorStateSettings* s = find(m_current);
    if (!s || !s->clip) return;
    s->clip->sample(gameObject(), s->clip->wrapTime(m_stateTime, s->loop ? WrapMode::Loop : WrapMode::Once));
}

// All conditions must hold, and an empty list holds. Triggers are only read here, so a transition
// that fails on another condition leaves them set.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        switch (c.kind) {
        case AnimatorConditionKind::Trigger: {
            const auto it = m_triggers.find(c.parameter);
            if (it == m_triggers.end() || !it->second) return false;
            break;
        }
        case AnimatorConditionKind::BoolTrue:
            if (!getBool(c.parameter)) return false;
            break;
        case AnimatorConditionKind::BoolFalse:
            if (getBool(c.parameter)) return false;
            break;
        }
    }
    return true;
}

void Animator::onEnable() {
    // Enabling again starts over from the default state, whatever was current before.
    if (!m_defaultState.empty() && find(m_defaultState)) enter(m_defaultState);
}

void Animator::update() {
    const AnimatorStateSettings* state = find(m_current);
    if (!state) return;
    m_stateTime += engine().time().deltaTime * speed * state->speed;
    sampleCurrent();
    // Tried in the order they were added; the first that passes wins. An empty from matches any
    // state.
    for (const AnimatorTransition& t : m_transitions) {
        if (!t.from.empty() && t.from != m_current) continue;
        if (t.from.empty() && t.to == m_current) continue; // any-state does not re-enter itself
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        if (!find(t.to)) {
            log::warning("animator: transition to unknown state '" + t.to + "' on " + gameObject().path());
            // Its triggers stay set, and later transitions still get their turn.
            continue;
        }
        // Only the transition taken uses up its triggers, so each setTrigger drives at most one
        // change of state.
        for (const AnimatorCondition& c : t.conditions)
            if (c.kind == AnimatorConditionKind::Trigger) m_triggers[c.parameter] = false;
        enter(t.to);
        break;
    }
}

} // namespace vv
