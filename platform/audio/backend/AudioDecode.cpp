// Backend: WAV through SDL's loader and converter, OGG Vorbis through stb_vorbis. Neither
// needs the audio device, so headless runs load the same clips. The file is read once and
// both decode from its bytes in memory.
#include "platform/audio/backend/AudioDecode.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/core/FileText.h"

namespace vv::backend {

namespace {

// Far past any clip or music track of ours (the longest track is some 100 KB).
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

DecodedAudio decodeWav(const std::string& file) {
    DecodedAudio out;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &spec, &buffer,
                        &length)) {
        out.error = std::string("not a readable WAV file: ") + SDL_GetError();
        return out;
    }
    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        out.error = std::string("unsupported WAV sample format: ") + SDL_GetError();
        return out;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        out.error = std::string("WAV conversion failed: ") + SDL_GetError();
        return out;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    out.pcm.resize(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(out.pcm.data(), work.data(), out.pcm.size() * sizeof(int16_t));
    out.sampleRate = spec.freq;
    out.channels = channels;
    return out;
}

DecodedAudio decodeOgg(const std::string& file) {
    DecodedAudio out;
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(file.data()),
                                                static_cast<int>(file.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples || channels <= 0 || rate <= 0) {
        std::free(samples);
        out.error = "not a readable OGG Vorbis file";
        return out;
    }
    // More than two channels fold down to their first two.
    const int kept = channels >= 2 ? 2 : 1;
    out.pcm.resize(static_cast<size_t>(frames) * static_cast<size_t>(kept));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < kept; ++c) out.pcm[static_cast<size_t>(f * kept + c)] = samples[f * channels + c];
    std::free(samples);
    out.sampleRate = rate;
    out.channels = kept;
    return out;
}

} // namespace

DecodedAudio decodeAudioFile(const std::string& path) {
    const Result<std::string> bytes = readFileText(path, kMaxSoundFileBytes);
    if (!bytes) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return DecodedAudio{{}, 0, 0, "file not found"};
        return DecodedAudio{{}, 0, 0, "not a readable file of at most 64 MiB"};
    }
    if (bytes->compare(0, 4, "RIFF") == 0) return decodeWav(*bytes);
    if (bytes->compare(0, 4, "OggS") == 0) return decodeOgg(*bytes);
    return DecodedAudio{{}, 0, 0, "neither WAV nor OGG"};
}

} // namespace vv::backend
