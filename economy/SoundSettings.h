#pragma once
// The music object that lives for the whole run and the "soundON" / "musicON" switches.
// When created it looks for the live instance first: the first copy becomes `instance`,
// survives scene loads and plays a track chosen at random from `bgTracks`; a later copy (each
// scene a player can start in has one) only hands its scene's settings panel to the live one
// and destroys its object, so the music never breaks. Missing keys count as off: a fresh
// install is silent until the player switches sound or music on.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace vv

namespace velvane::economy {

class SoundSettings : public vv::Behaviour<SoundSettings> {
public:
    static thread_local vv::Ref<SoundSettings> instance; // of this thread's engine

    bool isAudioOn = false;
    bool isMusicOn = false;
    std::vector<std::shared_ptr<vv::AudioClip>> bgTracks;
    vv::Ref<vv::GameObject> settings; // the settings panel of the current scene
    vv::Ref<vv::AudioSource> aus;

    // true switches off, false on; each stores its key.
    void SetSound(bool state);
    void SetMusic(bool state);
    // Shows the settings panel of the current scene.
    void OpenSettings();

    void awake() override;

private:
    void playTrack();
};

} // namespace velvane::economy
