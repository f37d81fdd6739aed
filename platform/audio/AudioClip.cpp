/*
 * Builds clips from samples in memory or from a decoded file, all through the one constructor,
 * which forces the rate and channel count into usable ranges. generate turns floats into 16-bit
 * samples; load takes over what the decoder returns. Both fall back to silent, whose empty sample
 * list gives zero frames and so a length of 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/backend/AudioDecode.h"
#include "platform/core/Log.h"

namespace vv {

// The rate is at least 1 because lengthSeconds divides by it.
AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int sampleRate, int channels, bool loaded)
    : m_name(std::move(name)), m_pcm(std::move(pcm)), m_sampleRate(std::max(1, sampleRate)),
      m_channels(std::clamp(channels, 1, 2)), m_loaded(loaded) {}

float AudioClip::lengthSeconds() const { return static_cast<float>(frames()) / static_cast<float>(m_sampleRate); }

std::shared_ptr<AudioClip> AudioClip::silent(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 44100, 1, false);
}

std::shared_ptr<AudioClip> AudioClip::generate(std::string name, const std::vector<float>& samples, int sampleRate,
                                               int channels) {
    if (channels != 1 && channels != 2) {
        log::warning("audio: clip '" + name + "' asks for " + std::to_string(channels) +
                     " channels; only 1 or 2 are supported, playing silence");
        return silent(std::move(name));
    }
    // Drops a trailing partial frame: 5 samples with 2 channels keep 4, which is 2 frames.
    std::vector<int16_t> pcm(samples.size() - samples.size() % static_cast<size_t>(channels));
    // Clamping before scaling keeps the result inside int16_t: 1.5 becomes 1, then 32767, and -1
    // becomes -32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), sampleRate, channels, true);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    backend::DecodedAudio decoded = backend::decodeAudioFile(path);
    if (!decoded.error.empty()) {
        log::warning("audio: cannot load sound file '" + path + "' (" + decoded.error + "); playing silence");
        return silent(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(decoded.pcm), decoded.sampleRate, decoded.channels,
                                       true);
}

} // namespace vv
