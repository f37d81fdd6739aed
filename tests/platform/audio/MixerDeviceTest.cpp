#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

using namespace vv;

namespace {

// Without a sound card (or SDL_AUDIODRIVER) the device falls back to SDL's dummy output and
// still mixes: the channels the sources hold really play on the mixer.
TEST(MixerDevice, SourcesHoldRealMixerChannelsUntilTheyStop) {
    Engine engine;
    auto audio = AudioSystem::create(AudioMode::Device);
    engine.addSystem(*audio);
    ASSERT_EQ(audio->mode(), AudioMode::Device);

    const auto clip = AudioClip::generate("hum", std::vector<float>(11025, 0.2f), 22050);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 20; ++i) {
        auto& s = engine.createObject("s").addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.play();
        sources.push_back(&s);
    }
    EXPECT_EQ(Mix_Playing(-1), 20); // more than the first allocation of channels
    sources[0]->stop();
    EXPECT_EQ(Mix_Playing(-1), 19);
    for (AudioSource* s : sources) s->setEnabled(false);
    EXPECT_EQ(Mix_Playing(-1), 0);

    auto& once = engine.createObject("once").addComponent<AudioSource>();
    once.playOneShot(clip);
    EXPECT_EQ(Mix_Playing(-1), 1);
    engine.runFrames(40); // past the clip's 0.5 s: released at the end of a frame
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    engine.removeSystem(*audio);
}

} // namespace
