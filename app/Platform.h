#pragma once
// The services behind the engine for one run, wired together: the graphics device (a window,
// off-screen drawing when headless, or none), drawing, input with the UI on top, sound and
// physics. Also what the scripted player needs of them. Create it after the engine and call
// Engine::shutdown() before destroying it.
#include <memory>
#include <string>

#include "app/ScriptActions.h"
#include "platform/core/Result.h"

namespace vv {
class Engine;
}

namespace velvane::app {

class Platform {
public:
    struct Options {
        bool headless = false;
        int width = 1280;
        int height = 720;
    };

    // Fails when the window cannot be opened.
    static vv::Result<std::unique_ptr<Platform>> create(vv::Engine& engine, const Options& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Desktop: takes the window's events; false once the player closed it.
    bool pumpEvents();
    ScriptActions& actions();

private:
    struct Parts;
    explicit Platform(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};

} // namespace velvane::app
