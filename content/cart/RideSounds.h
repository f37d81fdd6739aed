#pragma once
// The ride's sound clips, read from a folder (assets/sounds, generated there by
// make_ride_sounds.py). A missing file logs a line and gives a silent clip, so a ride always
// has every clip.
#include <filesystem>
#include <memory>
#include <vector>

namespace vv {
class AudioClip;
}

namespace velvane::content::cart {

struct RideSounds {
    std::shared_ptr<vv::AudioClip> rocket, wheels, frame, brake, win, loss, impact, coin, power;
    std::vector<std::shared_ptr<vv::AudioClip>> exclamations;

    // Loads every clip from folder; call it while building a scene, on the main thread.
    static RideSounds load(const std::filesystem::path& folder);
};

} // namespace velvane::content::cart
