// The scripted player's expect_audio step: the shapes it accepts, and what it sees of the
// listener and of a source (playing, muted, how far in, how many at a path).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AudioStep.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace velvane::app {
namespace {

using nlohmann::json;

// An empty string from validateAudioStep means the step is accepted; anything else is the
// complaint. The refused shapes break one rule each: not an object, neither key, a listener volume
// given as text, both keys at once, an empty path, a number where a boolean belongs, and an
// unknown key.
TEST(AudioStep, AcceptsTheTwoFormsOnly) {
    for (const char* good : {R"({"listener": 0})", R"({"listener": 0.5})", R"({"path": "Music"})",
                             R"({"path": "Music", "playing": true, "muted": false, "min_time": 2, "copies": 1})"})
        EXPECT_EQ(validateAudioStep(json::parse(good)), "") << good;
    for (const char* bad : {R"(0)", R"({})", R"({"listener": "0"})", R"({"listener": 0, "path": "Music"})",
                            R"({"path": ""})", R"({"path": "Music", "playing": 1})", R"({"path": "Music", "loud": true})"})
        EXPECT_NE(validateAudioStep(json::parse(bad)), "") << bad;
}

TEST(AudioStep, SeesTheListenerAndTheSource) {
    vv::Engine engine;
    vv::GameObject& music = engine.activeScene().createObject("Music");
    auto& source = music.addComponent<vv::AudioSource>();
    // 44100 samples at a rate of 44100 make one second of sound. The 60 frames below also add up
    // to one second, so without the loop the source could be at its end when playing is checked.
    source.clip = vv::AudioClip::generate("tone", std::vector<float>(44100, 0.1f), 44100);
    source.loop = true;
    source.mute = true;
    source.play();
    engine.runFrames(60, 1.0 / 60);
    vv::AudioListener::setVolume(0);
    EXPECT_EQ(audioStep(engine, json::parse(R"({"listener": 0})")), "");
    EXPECT_EQ(audioStep(engine, json::parse(R"({"listener": 1})")), "expect_audio: the listener volume is 0, not 1");
    EXPECT_EQ(audioStep(engine, json::parse(R"({"path": "Music", "playing": true, "muted": true, "copies": 1})")), "");
    EXPECT_EQ(audioStep(engine, json::parse(R"({"path": "Music", "muted": false})")), "expect_audio: Music is muted");
    // About one second has been run, well short of the 5 asked for. Only a failure is expected
    // here, not its wording.
    EXPECT_NE(audioStep(engine, json::parse(R"({"path": "Music", "min_time": 5})")), "");
    EXPECT_EQ(audioStep(engine, json::parse(R"({"path": "Nothing"})")), "expect_audio: no active audio source at Nothing");
    // A second object of the same name shares the path. Its source was never started, yet it
    // counts as a copy.
    engine.activeScene().createObject("Music").addComponent<vv::AudioSource>();
    EXPECT_EQ(audioStep(engine, json::parse(R"({"path": "Music", "copies": 1})")), "expect_audio: 2 audio sources at Music");
    source.stop();
    EXPECT_EQ(audioStep(engine, json::parse(R"({"path": "Music", "playing": true})")), "expect_audio: Music is not playing");
    // The volume is set through a static call, not on this engine, so it is put back for the tests
    // that follow.
    vv::AudioListener::setVolume(1);
}

} // namespace
} // namespace velvane::app
