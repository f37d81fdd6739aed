/*
 * Joins fixed WAV file names to one folder and loads them in turn, so the ride's code picks a
 * sound by field and not by path.
 */
#include "content/cart/RideSounds.h"

#include "platform/audio/AudioClip.h"

namespace velvane::content::cart {

RideSounds RideSounds::load(const std::filesystem::path& folder) {
    // It holds folder by reference, so it must not outlive this call.
    auto clip = [&folder](const char* name) { return vv::AudioClip::load((folder / name).string()); };
    RideSounds s;
    s.rocket = clip("rocket.wav");
    s.wheels = clip("wheels.wav");
    s.frame = clip("frame.wav");
    s.brake = clip("brake.wav");
    s.win = clip("win.wav");
    s.loss = clip("loss.wav");
    s.impact = clip("impact.wav");
    s.coin = clip("coin.wav");
    s.power = clip("power.wav");
    s.exclamations = {clip("doh1.wav"), clip("doh2.wav")};
    return s;
}

} // namespace velvane::content::cart
