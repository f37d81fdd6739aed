#include "platform/audio/AudioListener.h"

#include <algorithm>

namespace vv {

namespace {
thread_local float g_volume = 1; // the listener of this thread's engine
}

void AudioListener::setVolume(float volume) { g_volume = std::clamp(volume, 0.0f, 1.0f); }
float AudioListener::volume() { return g_volume; }

} // namespace vv
