#pragma once
// A sound emitter on a scene object: one clip played (and optionally looped) at a time, plus
// any number of overlapping one-shots. Plays only while enabled on an active object;
// disabling it stops it, enabling it plays the clip again when playOnAwake is set.
// A source is playing while its clip or a one-shot has time left: length / pitch seconds of
// the engine's unscaled time (see AudioSystem.h), or for ever when looping.
// volume and mute may change at any time; they reach the device at the end of the frame.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace vv {

class AudioClip;
class AudioDevice;
class AudioSystem;

class AudioSource : public Behaviour<AudioSource> {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;   // 0..1
    float pitch = 1;    // playback rate, clamped to 0.1..3 when a sound starts
    bool loop = false;  // the clip (not one-shots) repeats until stopped
    bool mute = false;
    bool playOnAwake = true;

    // Restarts the clip from its beginning; nothing without a clip.
    void play();
    // Plays clip once over whatever else plays, at volume × volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    bool isPaused() const { return m_voices.paused; }
    // Not while paused.
    bool isPlaying() const;
    // Seconds into the clip (wrapped when looping); 0 when it is not playing.
    float time() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double startTime = 0;      // unscaled seconds, moved on by pauses
        float volumeScale = 1;
        float pitch = 1;
        bool loop = false;
        int deviceVoice = -1;
        unsigned deviceGeneration = 0;
        float deviceVolume = 0; // the loudness the device was last given
    };
    // A copy of a source (a cloned object) starts silent.
    struct Voices {
        Voices() = default;
        Voices(const Voices&) : Voices() {}
        Voices& operator=(const Voices&) { return *this = Voices(); }
        Voices(Voices&&) = default;
        Voices& operator=(Voices&&) = default;

        std::vector<Voice> list; // the clip's voice (main) first when there is one
        bool hasMain = false;
        bool paused = false;
        double pausedAt = 0;
    };

    double now() const;
    double elapsed(const Voice& v) const;
    bool sounding(const Voice& v) const;
    void startVoice(const std::shared_ptr<AudioClip>& clip, float volumeScale, bool loop, bool asMain);
    static AudioDevice* deviceOf(const Voice& v);
    void release(Voice& v);
    float loudness(const Voice& v) const;
    // Called by the system after the frame: finished voices released, volumes applied.
    void syncDevice();

    Voices m_voices;
};

} // namespace vv
