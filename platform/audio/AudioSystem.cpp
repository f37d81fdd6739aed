/*
 * Chooses the output device, falling back to the null one, and keeps the list of sources to sync
 * after each frame. The constructor makes the new system current for its thread, and sources find
 * it through current to register and start voices. The list holds Refs that can go empty, so
 * afterUpdate prunes them before use.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/detail/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace vv {

namespace {
thread_local AudioSystem* g_current = nullptr;
// Starts at 1, while a voice's deviceGeneration starts at 0. Atomic because threads share the
// counter, unlike g_current.
std::atomic<unsigned> g_nextId{1};
} // namespace

std::unique_ptr<AudioSystem> AudioSystem::create(AudioMode mode) {
    std::unique_ptr<AudioDevice> device;
    if (mode == AudioMode::Device) {
        device = openMixerDevice();
        if (!device) {
            log::warning("audio: no sound output could be opened; running without sound");
            mode = AudioMode::Null;
        }
    }
    if (!device) device = std::make_unique<NullAudioDevice>();
    return std::unique_ptr<AudioSystem>(new AudioSystem(mode, std::move(device)));
}

AudioSystem::AudioSystem(AudioMode mode, std::unique_ptr<AudioDevice> device)
    : m_mode(mode), m_id(g_nextId++), m_device(std::move(device)) {
    if (g_current) log::warning("audio: a second audio system replaces the first");
    g_current = this;
}

AudioSystem::~AudioSystem() {
    // A later system may have taken over; destroying the older one must not clear it.
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::current() { return g_current; }

std::string AudioSystem::deviceName() const { return m_device->name(); }

void AudioSystem::addSource(AudioSource& source) {
    if (std::none_of(m_sources.begin(), m_sources.end(), [&](const Ref<AudioSource>& s) { return s == &source; }))
        m_sources.emplace_back(source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase_if(m_sources, [&](const Ref<AudioSource>& s) { return !s || s == &source; });
}

void AudioSystem::afterUpdate(Engine&) {
    std::erase_if(m_sources, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& s : m_sources) s->syncDevice();
}

} // namespace vv
