/*
 * Plays rain as a loop and thunder as single shots through one audio source. start prepares the
 * source, and lateUpdate watches for a new bolt and counts down to its thunder.
 */
#include "content/scenery/WeatherSounds.h"

#include "content/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "scenery/WeatherController.h"

namespace velvane::content::scenery {

void WeatherSounds::start() {
    auto& source = gameObject().addComponent<vv::AudioSource>();
    source.playOnAwake = false;
    m_source = source;
    m_thunder = vv::AudioClip::load(assetPath("sounds/thunder.wav").string());
    // Thunder is loaded before this return, so it can sound without rain.
    if (rainVolume <= 0) return;
    source.clip = vv::AudioClip::load(assetPath("sounds/rain.wav").string());
    source.loop = true;
    source.volume = rainVolume;
    source.play();
}

void WeatherSounds::lateUpdate() {
    const bool bolt = weather && weather->boltAlive();
    // Sound is slower than light: a third of a second to a second and a half for the thunder.
    if (bolt && !m_bolt) m_thunderIn = vv::Random::shared().range(0.3f, 1.5f);
    // Remembered so that a bolt lasting several frames starts one countdown, not one per frame.
    m_bolt = bolt;
    // Below zero means no thunder is due.
    if (m_thunderIn < 0) return;
    m_thunderIn -= engine().time().deltaTime;
    if (m_thunderIn >= 0 || !m_source) return;
    m_source->playOneShot(m_thunder, vv::Random::shared().range(0.6f, 1.0f));
    m_thunderIn = -1;
}

} // namespace velvane::content::scenery
