#pragma once
// The level carrier: the chosen level (and the downloaded community levels) travelling from
// the menus to the ride. It survives scene loads and exists once: a later copy destroys its
// own object when it is created.
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/core/Component.h"

namespace vv {
class Engine;
}

namespace velvane::ride {

class levelSelected : public vv::Behaviour<levelSelected> {
public:
    static inline thread_local vv::Ref<levelSelected> instance; // of this thread's engine

    int level = 0;
    // The level is shown by the game's autopilot: the ride takes no heart and stores nothing.
    bool shown = false;
    std::vector<common::CustomLevel> CustomLevels;
    // Where the pool serves each level's proof ride, index for index with CustomLevels (shorter
    // or empty: none known).
    std::vector<std::string> proofAddresses;

    void awake() override;

    // The carrier with this level (0-based), made the way a level menu leaves it behind.
    static levelSelected& carry(vv::Engine& engine, int level);
};

} // namespace velvane::ride
