#pragma once
// The global listener volume: every source's loudness is multiplied by it. 0 silences all
// sound (the game's sound switch); sources keep playing and keep their timing.
namespace vv {

class AudioListener {
public:
    // Clamped to [0, 1]; takes effect for playing sounds at the end of the frame.
    static void setVolume(float volume);
    static float volume();
};

} // namespace vv
