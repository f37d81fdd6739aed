/*
 * Checks loading of WAV and Ogg files and making clips from float samples, including what comes
 * back when that fails. WAV input is written byte by byte into a temporary folder that lives for
 * one test, while the Ogg tone and the click sound are read from the source tree. A failed load
 * still returns a clip object, with loaded() false and a length of zero, so callers tell success
 * by asking the clip and not by a null check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

namespace fs = std::filesystem;

void put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
// Low half first, so together with put16 the bytes come out little-endian as RIFF requires:
// 0x00000010 becomes 10 00 00 00.
void put32(std::ofstream& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A 16-bit PCM WAV file written by hand, so the loader is checked against the format itself.
void writeWav(const fs::path& path, int rate, int channels, int frames) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8
    // for the data chunk's header, then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int i = 0; i < frames * channels; ++i) put16(out, static_cast<uint16_t>(i % 2 ? 1000 : -1000));
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes whole.
        dir = fs::temp_directory_path() / ("vv_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AudioClipTest, WavFileLoadsWithItsLengthAndName) {
    struct Case {
        int rate, channels, frames;
        float seconds;
    };
    for (const Case c : {Case{8000, 1, 4000, 0.5f}, Case{44100, 2, 22050, 0.5f}, Case{22050, 1, 2205, 0.1f}}) {
        const fs::path path = dir / ("blip" + std::to_string(c.rate) + ".wav");
        writeWav(path, c.rate, c.channels, c.frames);
        const auto clip = AudioClip::load(path.string());
        EXPECT_TRUE(clip->loaded());
        EXPECT_EQ(clip->name(), "blip" + std::to_string(c.rate));
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_NEAR(clip->lengthSeconds(), c.seconds, 1e-6f);
        EXPECT_EQ(clip->pcm().at(0), -1000);
    }
}

TEST_F(AudioClipTest, MissingOrCorruptFilesLogTheirNameAndGiveSilence) {
    std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunk";
    std::ofstream(dir / "broken.ogg", std::ios::binary) << "OggS but not really an ogg stream";
    std::ofstream(dir / "notes.wav") << "plain text";
    for (const std::string name : {"missing.wav", "broken.wav", "broken.ogg", "notes.wav"}) {
        LogCapture capture;
        const std::string path = (dir / name).string();
        const auto clip = AudioClip::load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->loaded()) << name;
        EXPECT_EQ(clip->lengthSeconds(), 0.0f) << name;
        // The capture is new for each name, so this demands exactly one log mention per load.
        EXPECT_EQ(capture.count(path), 1) << name;
    }
}

TEST_F(AudioClipTest, OggFileAndShippedClickLoad) {
    const char* root = std::getenv("VELVANE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    // A quarter second of 440 Hz, mono, 22050 Hz, encoded with libvorbisenc.
    const auto tone = AudioClip::load(std::string(root) + "/tests/platform/audio/data/tone.ogg");
    EXPECT_TRUE(tone->loaded());
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_EQ(tone->sampleRate(), 22050);
    EXPECT_NEAR(tone->lengthSeconds(), 0.25f, 1e-3f);
    int16_t peak = 0;
    for (int16_t s : tone->pcm()) peak = std::max<int16_t>(peak, s);
    // The peak of a wave at 0.3 of full scale is about 9830; the margin of about 1638 leaves room
    // for the lossy encoding.
    EXPECT_NEAR(peak, 0.3 * 32767, 0.05 * 32767);

    const auto click = AudioClip::load(std::string(root) + "/assets/sounds/click.wav");
    EXPECT_TRUE(click->loaded());
    EXPECT_GT(click->lengthSeconds(), 0.01f);
    EXPECT_LT(click->lengthSeconds(), 0.5f);
}

TEST_F(AudioClipTest, GeneratedClipClampsSamples) {
    const auto clip = AudioClip::generate("tone", {0.5f, 2.0f, -3.0f, 0.0f}, 4, 2);
    // Four samples over 2 channels make 2 frames, and at 4 frames a second those last 0.5 s.
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_EQ(clip->lengthSeconds(), 0.5f);
    // 0.5 * 32767 = 16383.5 rounds to 16384, and -3 clamps to -1 and so to -32767, not to the
    // type's lowest value.
    EXPECT_EQ(clip->pcm(), (std::vector<int16_t>{16384, 32767, -32767, 0}));
    LogCapture capture;
    EXPECT_FALSE(AudioClip::generate("odd", {0.1f}, 100, 5)->loaded());
    EXPECT_TRUE(capture.contains("odd"));
}

} // namespace
