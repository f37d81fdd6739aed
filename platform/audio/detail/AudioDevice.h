#pragma once
// The output behind the audio system: voices started, paused, stopped and turned up or down.
// Sources keep their own timing, so a device only makes the sound; the null device makes
// none. Voice ids are the device's own; -1 means "not playing on this device".
#include <memory>
#include <string>

namespace vv {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    // volume 0..1 (already including the listener), pitch the playback rate.
    virtual int start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setPaused(int voice, bool paused) = 0;
    virtual void setVolume(int voice, float volume) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    std::string name() const override { return "null"; }
    int start(const std::shared_ptr<AudioClip>&, float, float, bool) override { return -1; }
    void stop(int) override {}
    void setPaused(int, bool) override {}
    void setVolume(int, float) override {}
};

// The SDL2_mixer device, or nullptr (with a log line) when no output can be opened at all,
// not even the dummy driver.
std::unique_ptr<AudioDevice> openMixerDevice();

} // namespace vv
