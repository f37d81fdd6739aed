/*
 * Keeps a list of named clip states and poses the object from whichever is playing. Starting a
 * state clears the playing flag of the others and samples at once; update then moves its time on
 * and samples again. Times are stored unwrapped, and the clip folds them at each sample. Pointers
 * to states point into the vector, so adding or removing clips can invalidate them.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vv {

void Animation::addClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) {
        log::warning("animation: no clip given for '" + name + "' on " + gameObject().path());
        return;
    }
    if (!clip) clip = c;
    // Read before c is moved into the state, after which it would be null.
    const WrapMode wrap = c->wrapMode;
    // Replacing a state resets it: time 0, speed 1 and not playing, even if the old one was
    // running.
    if (AnimationState* s = state(name)) {
        *s = AnimationState{std::move(name), std::move(c), wrap};
        return;
    }
    m_states.push_back(AnimationState{std::move(name), std::move(c), wrap});
}

void Animation::removeClip(std::string_view name) {
    std::erase_if(m_states, [&](const AnimationState& s) { return s.name == name; });
}

AnimationState* Animation::state(std::string_view name) {
    auto it = std::find_if(m_states.begin(), m_states.end(), [&](const AnimationState& s) { return s.name == name; });
    return it == m_states.end() ? nullptr : &*it;
}

AnimationState* Animation::findOrAddDefault() {
    if (!clip) return nullptr;
    for (AnimationState& s : m_states)
        if (s.clip == clip) return &s;
    addClip(clip, clip->name);
    return &m_states.back();
}

bool Animation::play() {
    AnimationState* s = findOrAddDefault();
    return s && play(s->name);
}

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) {
        log::warning("animation: no clip named '" + std::string(name) + "' on " + gameObject().path());
        return false;
    }
    for (AnimationState& s : m_states)
        if (&s != target) s.playing = false;
    // A state that already plays keeps its time, so repeated calls do not restart it.
    if (!target->playing) {
        target->time = 0;
        target->playing = true;
    }
    // Shows the pose now instead of at the next update.
    sample();
    return true;
}

void Animation::stop() {
    for (AnimationState& s : m_states) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [&](const AnimationState& s) { return s.playing && s.name == name; });
}

void Animation::sample() {
    for (AnimationState& s : m_states)
        if (s.playing) s.clip->sample(gameObject(), s.clip->wrapTime(s.time, s.wrapMode));
}

void Animation::onEnable() {
    if (playAutomatically && clip) play();
}

void Animation::advance(AnimationState& s, float dt) {
    s.time += dt * s.speed;
    const float length = s.clip->length();
    // The end is judged on the unwrapped time, before sampling, but acted on after it, so the last
    // pose is still written. With length 1, time 0.9 and a step of 0.2, time becomes 1.1, the clip
    // is sampled at 1 and the state stops with time 0. At negative speed the end is time 0.
    const bool ended = s.wrapMode == WrapMode::Once && (s.speed >= 0 ? s.time >= length : s.time <= 0);
    s.clip->sample(gameObject(), s.clip->wrapTime(s.time, s.wrapMode));
    if (ended) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::update() {
    const float dt = engine().time().deltaTime;
    for (AnimationState& s : m_states)
        if (s.playing) advance(s, dt);
}

} // namespace vv
