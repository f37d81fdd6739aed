/*
 * Builds the UI systems around one engine in dependency order, and times frames drawn through
 * them.
 */
#include "bench/support/OffscreenUi.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiSystem.h"

namespace benchui {

OffscreenUi::OffscreenUi() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    vv::log::setEchoToStdout(false);
    device = vv::GraphicsDevice::create(vv::GraphicsMode::Headless, 1280, 720);
    render = std::make_unique<vv::RenderSystem>(engine, *device);
    input = std::make_unique<vv::InputSystem>(engine);
    ui = std::make_unique<vv::UiSystem>(engine, *input);
    overlay = std::make_unique<vv::UiOverlay>(engine, *render);
}

OffscreenUi::~OffscreenUi() {
    // The engine shuts down while its systems still exist; they then go in reverse order of
    // creation. The device outlives this body and is destroyed with the members, before the
    // engine.
    engine.shutdown();
    overlay.reset();
    ui.reset();
    input.reset();
    render.reset();
}

void OffscreenUi::finish() {
    vv::Texture2D pixel(1, 1);
    // A read into memory has to wait for the drawing issued so far, so the timed frame includes
    // rendering.
    pixel.readPixels({640, 360, 1, 1});
    benchmark::DoNotOptimize(pixel.getPixel(0, 0));
}

void runFinishedFrames(benchmark::State& state, OffscreenUi& stage, int warmupFrames) {
    if (!stage.device->hasGl()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    // Warm-up frames run before the state loop and are not timed.
    if (warmupFrames > 0) stage.engine.runFrames(warmupFrames);
    for (auto _ : state) {
        stage.engine.runFrame(1.0 / 60);
        stage.finish();
    }
}

} // namespace benchui
