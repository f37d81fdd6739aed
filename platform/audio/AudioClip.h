#pragma once
// A sound: 16-bit PCM samples at a rate, mono or stereo, shared between the sources that play
// it. Clips come from WAV or OGG files or are made in code. A file that is missing or cannot
// be decoded logs a line naming it and gives a silent clip of length 0, so callers never
// check for failure. Load on the main thread, at scene building or on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vv {

class AudioClip {
public:
    // The name is the file name without its folder and extension.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    // samples in [-1, 1] (clamped), interleaved when channels is 2; sampleRate in Hz.
    static std::shared_ptr<AudioClip> generate(std::string name, const std::vector<float>& samples, int sampleRate,
                                               int channels = 1);
    static std::shared_ptr<AudioClip> silent(std::string name);

    const std::string& name() const { return m_name; }
    float lengthSeconds() const;
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int frames() const { return m_channels > 0 ? static_cast<int>(m_pcm.size()) / m_channels : 0; }
    // Interleaved signed 16-bit samples.
    const std::vector<int16_t>& pcm() const { return m_pcm; }
    // False for the silent stand-in of a file that failed to load.
    bool loaded() const { return m_loaded; }

    AudioClip(std::string name, std::vector<int16_t> pcm, int sampleRate, int channels, bool loaded);

private:
    std::string m_name;
    std::vector<int16_t> m_pcm;
    int m_sampleRate = 44100;
    int m_channels = 1;
    bool m_loaded = true;
};

} // namespace vv
