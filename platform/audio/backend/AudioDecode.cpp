// Backend: WAV through SDL's loader and converter, OGG Vorbis through stb_vorbis. Neither
// needs the audio device, so headless runs load the same clips.
#include "platform/audio/backend/AudioDecode.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace vv::backend {

namespace {

DecodedAudio decodeWav(const std::string& path) {
    DecodedAudio out;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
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

DecodedAudio decodeOgg(const std::string& path) {
    DecodedAudio out;
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &samples);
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
    std::ifstream in(path, std::ios::binary);
    if (!in) return DecodedAudio{{}, 0, 0, "file not found"};
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return decodeWav(path);
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) return decodeOgg(path);
    return DecodedAudio{{}, 0, 0, "neither WAV nor OGG"};
}

} // namespace vv::backend
