/*
 * Keeps a list of voices and times them from the engine's unscaled clock, so playing state and
 * position come from arithmetic and not from the device. play and playOneShot go through
 * startVoice, which starts a device voice when there is a current AudioSystem. That system calls
 * syncDevice after the frame to drop ended voices and send changed volumes. While hasMain is set,
 * the front of the list is the clip's voice, so code that inserts or erases there must keep the
 * flag in step.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace vv {

double AudioSource::now() const { return engine().time().unscaledTime; }

// Seconds of clip used up, not of clock time: started at 10 with pitch 1.5, a voice at 12 has used
// 3. While paused the clock reads as pausedAt, so the value stands still.
double AudioSource::elapsed(const Voice& v) const {
    return ((m_voices.paused ? m_voices.pausedAt : now()) - v.startTime) * static_cast<double>(v.pitch);
}

// A looping clip of length 0 does not count as sounding, which also keeps time from taking fmod by
// 0.
bool AudioSource::sounding(const Voice& v) const {
    return v.loop ? v.clip->lengthSeconds() > 0 : elapsed(v) < static_cast<double>(v.clip->lengthSeconds());
}

// The clamp comes before the listener volume: volume 0.8 with scale 2 gives 1, and a listener at
// 0.5 makes it 0.5.
float AudioSource::loudness(const Voice& v) const {
    return mute ? 0.0f : std::clamp(volume * v.volumeScale, 0.0f, 1.0f) * AudioListener::volume();
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    if (m_voices.hasMain) {
        release(m_voices.list.front());
        m_voices.list.erase(m_voices.list.begin());
        m_voices.hasMain = false;
    }
    startVoice(clip, 1, loop, true);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    startVoice(oneShot, std::max(0.0f, volumeScale), false, false);
}

// unPause runs before the new voice is listed; afterwards it would move that voice's start time on
// by the pause.
void AudioSource::startVoice(const std::shared_ptr<AudioClip>& c, float volumeScale, bool looping, bool asMain) {
    // Playing un-pauses, as a fresh start would.
    if (m_voices.paused) unPause();
    Voice v;
    v.clip = c;
    v.startTime = now();
    v.volumeScale = volumeScale;
    v.pitch = std::clamp(pitch, 0.1f, 3.0f);
    v.loop = looping;
    if (AudioSystem* system = AudioSystem::current()) {
        // Registers a source that was enabled before the system was created; a repeat adds
        // nothing.
        system->addSource(*this);
        v.deviceVolume = loudness(v);
        v.deviceVoice = system->device().start(c, v.deviceVolume, v.pitch, looping);
        v.deviceGeneration = system->id();
    }
    if (asMain) {
        m_voices.list.insert(m_voices.list.begin(), std::move(v));
        m_voices.hasMain = true;
    } else {
        m_voices.list.push_back(std::move(v));
    }
}

// The device a voice plays on, if the system that started it is still the live one.
AudioDevice* AudioSource::deviceOf(const Voice& v) {
    // A voice number from an earlier system could name another sound on the present device, so the
    // ids must match.
    AudioSystem* system = AudioSystem::current();
    return system && v.deviceVoice >= 0 && v.deviceGeneration == system->id() ? &system->device() : nullptr;
}

void AudioSource::release(Voice& v) {
    if (AudioDevice* d = deviceOf(v)) d->stop(v.deviceVoice);
    v.deviceVoice = -1;
}

void AudioSource::stop() {
    for (Voice& v : m_voices.list) release(v);
    m_voices.list.clear();
    m_voices.hasMain = false;
    m_voices.paused = false;
}

void AudioSource::pause() {
    if (m_voices.paused) return;
    m_voices.paused = true;
    m_voices.pausedAt = now();
    for (const Voice& v : m_voices.list)
        if (AudioDevice* d = deviceOf(v)) d->setPaused(v.deviceVoice, true);
}

// Moves start times on by the pause: start 10, paused at 12, resumed at 15 gives start 13, so at
// pitch 1 elapsed is still 2.
void AudioSource::unPause() {
    if (!m_voices.paused) return;
    const double pausedFor = now() - m_voices.pausedAt;
    m_voices.paused = false;
    for (Voice& v : m_voices.list) {
        v.startTime += pausedFor;
        if (AudioDevice* d = deviceOf(v)) d->setPaused(v.deviceVoice, false);
    }
}

bool AudioSource::isPlaying() const {
    if (m_voices.paused) return false;
    return std::any_of(m_voices.list.begin(), m_voices.list.end(), [this](const Voice& v) { return sounding(v); });
}

float AudioSource::time() const {
    if (!m_voices.hasMain) return 0;
    const Voice& v = m_voices.list.front();
    if (!sounding(v)) return 0;
    const double t = elapsed(v);
    const double length = v.clip->lengthSeconds();
    return static_cast<float>(v.loop ? std::fmod(t, length) : t);
}

void AudioSource::onEnable() {
    if (AudioSystem* system = AudioSystem::current()) system->addSource(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* system = AudioSystem::current()) system->removeSource(*this);
}

void AudioSource::syncDevice() {
    if (m_voices.paused) return;
    for (size_t i = 0; i < m_voices.list.size();) {
        Voice& v = m_voices.list[i];
        if (!sounding(v)) {
            release(v);
            // Cleared with the erase, or a one-shot moving to the front would pass for the clip's
            // voice. The index stays put because the next voice slides into it.
            if (i == 0 && m_voices.hasMain) m_voices.hasMain = false;
            m_voices.list.erase(m_voices.list.begin() + static_cast<long>(i));
            continue;
        }
        // Only changes reach the device: most frames change no volume.
        const float volumeNow = loudness(v);
        if (volumeNow != v.deviceVolume) {
            if (AudioDevice* d = deviceOf(v)) d->setVolume(v.deviceVoice, volumeNow);
            v.deviceVolume = volumeNow;
        }
        ++i;
    }
}

} // namespace vv
