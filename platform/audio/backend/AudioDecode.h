#pragma once
// Internal: turns a WAV or OGG file into 16-bit samples. Backend code (SDL and stb_vorbis).
#include <cstdint>
#include <string>
#include <vector>

namespace vv::backend {

struct DecodedAudio {
    std::vector<int16_t> pcm; // interleaved
    int sampleRate = 0;
    int channels = 0;
    std::string error;        // empty on success
};

DecodedAudio decodeAudioFile(const std::string& path);

} // namespace vv::backend
