/*
 * Starts the game in a fixed order, environment, platform, then scenes, and shuts the engine down
 * when the object goes.
 */
#include "bench/support/HeadlessGame.h"

#include <cstdlib>

#include "app/Platform.h"
#include "content/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace benchgame {

HeadlessGame::HeadlessGame() {
    // SDL reads these when it starts, so they must be set before the platform is created; 1
    // replaces an existing value.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    vv::log::setEchoToStdout(false);
    vv::Random::shared().reseed(1);
    if (auto created = velvane::app::Platform::create(m_engine, {true, 1280, 720}))
        m_platform = std::move(created).value();
    velvane::content::registerScenes(m_engine);
}

HeadlessGame::~HeadlessGame() { m_engine.shutdown(); }

velvane::app::ScriptActions& HeadlessGame::actions() { return m_platform->actions(); }

} // namespace benchgame
