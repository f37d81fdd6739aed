// Backend: sound output through SDL2_mixer. Each voice gets a mixer channel of its own,
// held until the source releases it, so a channel is never taken over by another sound
// while its source still counts on it. Clips are converted once per (clip, pitch) to the
// device's format; pitch resamples by telling the converter the clip runs faster or slower.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/AudioDevice.h"
#include "platform/core/Log.h"

namespace vv {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannelsOut = 2;
constexpr int kBufferFrames = 1024;
constexpr int kInitialChannels = 16;

// On success one SDL audio init and one open mixer are left for ~MixerDevice to undo; on failure
// neither is left behind.
bool openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannelsOut, kBufferFrames) == 0) return true;
        log::info(std::string("audio: no sound card (") + Mix_GetError() + "); using the dummy output");
        // The audio subsystem must be down before the retry, because SDL picks its driver when it
        // starts; the hint below would not change a running one.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        log::info(std::string("audio: SDL audio failed (") + SDL_GetError() + "); using the dummy output");
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: the dummy output failed too: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannelsOut, kBufferFrames) != 0) {
        log::warning(std::string("audio: the dummy output failed too: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class MixerDevice final : public AudioDevice {
public:
    // Needs an open mixer. It reads back the format in use, which can differ from the constants
    // asked for, and chunkFor converts to that.
    MixerDevice() {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        m_frequency = frequency;
        m_format = format;
        m_outChannels = channels;
        // One flag for each mixer channel; freeChannel and owned rely on the two counts being
        // equal.
        m_busy.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
        const char* driver = SDL_GetCurrentAudioDriver();
        m_name = std::string("SDL2_mixer/") + (driver ? driver : "?");
        log::info("audio: output " + m_name + " at " + std::to_string(frequency) + " Hz");
    }

    // Channels stop before their chunks are freed, and the chunks go before the mixer closes. The
    // sample bytes in m_chunks are destroyed only after this body has run.
    ~MixerDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : m_chunks) Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override { return m_name; }

    // Gives the channel number as the voice, or -1 for an empty clip or a failure; the source then
    // goes on timing the sound without a device voice.
    int start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) override {
        forgetDeadClips();
        Mix_Chunk* chunk = chunkFor(clip, pitch);
        if (!chunk) return -1;
        const int channel = freeChannel();
        // Set before playing so the sound does not begin at the channel's previous volume.
        Mix_Volume(channel, toMixerVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            log::warning("audio: cannot play '" + clip->name() + "': " + Mix_GetError());
            return -1;
        }
        m_busy[static_cast<size_t>(channel)] = true;
        return channel;
    }

    void stop(int voice) override {
        if (!owned(voice)) return;
        Mix_HaltChannel(voice);
        m_busy[static_cast<size_t>(voice)] = false;
    }

    void setPaused(int voice, bool paused) override {
        if (!owned(voice)) return;
        if (paused)
            Mix_Pause(voice);
        else
            Mix_Resume(voice);
    }

    void setVolume(int voice, float volume) override {
        if (owned(voice)) Mix_Volume(voice, toMixerVolume(volume));
    }

private:
    // The chunk points into data without copying it, so the two must live and die together. The
    // clip is held weakly so that the cache does not keep it alive.
    struct Entry {
        std::weak_ptr<AudioClip> clip;
        std::vector<Uint8> data;
        Mix_Chunk* chunk = nullptr;
    };

    // MIX_MAX_VOLUME is 128, so 0.5 gives 64.
    static int toMixerVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // False for -1 and for a released channel, so a second stop does nothing as long as the
    // channel has not been handed out again.
    bool owned(int voice) const { return voice >= 0 && voice < static_cast<int>(m_busy.size()) && m_busy[static_cast<size_t>(voice)]; }

    int freeChannel() {
        for (size_t i = 0; i < m_busy.size(); ++i)
            if (!m_busy[i]) return static_cast<int>(i);
        // All are busy: with 16 channels this asks for 32 and returns 16, the first new one.
        const int first = static_cast<int>(m_busy.size());
        m_busy.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)), false);
        return first;
    }

    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
        if (clip->pcm().empty()) return nullptr;
        // Pitch counts in thousandths, so 1.2501 and 1.2504 both become 1250 and share a chunk.
        const Key key{clip.get(), static_cast<int>(std::lround(pitch * 1000))};
        if (auto it = m_chunks.find(key); it != m_chunks.end() && !it->second.clip.expired()) return it->second.chunk;
        // A 22050 Hz clip at pitch 2 is declared as 44100 Hz; on a 44100 Hz device its frames need
        // no resampling and last half as long.
        const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->sampleRate() * pitch)));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), sourceRate, m_format,
                              static_cast<Uint8>(m_outChannels), m_frequency) < 0) {
            log::warning("audio: cannot convert '" + clip->name() + "': " + SDL_GetError());
            return nullptr;
        }
        const int bytes = static_cast<int>(clip->pcm().size() * sizeof(int16_t));
        Entry entry;
        entry.clip = clip;
        // SDL converts in place and may need len_mult times the input size while working.
        entry.data.resize(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(entry.data.data(), clip->pcm().data(), static_cast<size_t>(bytes));
        int converted = bytes;
        if (cvt.needed) {
            cvt.buf = entry.data.data();
            cvt.len = bytes;
            if (SDL_ConvertAudio(&cvt) < 0) {
                log::warning("audio: cannot convert '" + clip->name() + "': " + SDL_GetError());
                return nullptr;
            }
            converted = cvt.len_cvt;
        }
        // Cut to the final size before the chunk takes the pointer. Moving the entry into the map
        // below keeps the vector's buffer, so the pointer stays valid.
        entry.data.resize(static_cast<size_t>(converted));
        entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
        if (!entry.chunk) return nullptr;
        Mix_Chunk* chunk = entry.chunk;
        m_chunks[key] = std::move(entry);
        return chunk;
    }

    // Chunks of clips nobody holds any more; their channels have been released by then.
    void forgetDeadClips() {
        for (auto it = m_chunks.begin(); it != m_chunks.end();) {
            if (it->second.clip.expired()) {
                // Freed before the erase, which destroys the bytes the chunk points to.
                Mix_FreeChunk(it->second.chunk);
                it = m_chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

    using Key = std::pair<const AudioClip*, int>;
    std::map<Key, Entry> m_chunks;
    std::vector<bool> m_busy;
    std::string m_name;
    int m_frequency = kFrequency;
    Uint16 m_format = AUDIO_S16SYS;
    int m_outChannels = kChannelsOut;
};

} // namespace

std::unique_ptr<AudioDevice> openMixerDevice() {
    // The constructor queries the mixer, so the output must be open first.
    if (!openOutput()) return nullptr;
    return std::make_unique<MixerDevice>();
}

} // namespace vv
