#pragma once
// The whole game headless, for the benchmarks that run it: the platform off-screen with silent
// audio, the log kept off stdout, the shared random source at seed 1 (every run draws the same
// traps' rhythm), and the game's scenes registered. The engine shuts down with it.
#include <memory>

#include "platform/core/Engine.h"

namespace velvane::app {
class Platform;
class ScriptActions;
} // namespace velvane::app

namespace benchgame {

class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    vv::Engine& engine() { return m_engine; }
    // The scripted player's screen and input (the platform must have come up).
    velvane::app::ScriptActions& actions();

private:
    vv::Engine m_engine;
    std::unique_ptr<velvane::app::Platform> m_platform;
};

} // namespace benchgame
