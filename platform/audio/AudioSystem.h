#pragma once
// The sound service: owns the output device and, after each frame's lateUpdate, brings the
// device in line with the sources (finished voices released, volume, mute and the listener
// volume applied). Create one per run and add it to the engine:
//   auto audio = AudioSystem::create(AudioMode::Device); engine.addSystem(*audio);
// Device opens SDL2_mixer, retrying with SDL's dummy driver when there is no sound card, and
// falls back to Null (with a log line) when even that fails. Null makes no sound; sources
// still time their clips.
//
// Timing: a source is playing for its clip's length / pitch in the engine's unscaled time
// (the virtual clock in headless runs, the wall clock on the desktop), so sounds keep their
// length when the time scale is 0, and headless runs are deterministic.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace vv {

class AudioDevice;
class AudioSource;

enum class AudioMode { Device, Null };

class AudioSystem : public EngineSystem {
public:
    static std::unique_ptr<AudioSystem> create(AudioMode mode);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The live system, or nullptr: sources without one time their clips and stay silent.
    static AudioSystem* current();

    // Mode in use after any fallback.
    AudioMode mode() const { return m_mode; }
    std::string deviceName() const;
    AudioDevice& device() { return *m_device; }
    // Distinct for every system created in the run.
    unsigned id() const { return m_id; }

    void afterUpdate(Engine& engine) override;

    // Sources register while enabled.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

private:
    AudioSystem(AudioMode mode, std::unique_ptr<AudioDevice> device);

    AudioMode m_mode;
    unsigned m_id;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<Ref<AudioSource>> m_sources;
};

} // namespace vv
