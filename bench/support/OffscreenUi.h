#pragma once
// An engine drawing 1280x720 off-screen with the UI's systems (render, input, UI, overlay), for
// the benchmarks that time whole frames, and the timing loop they share: one frame a
// iteration, "finished" once one pixel is read back.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"

namespace vv {
class GraphicsDevice;
class InputSystem;
class RenderSystem;
class UiOverlay;
class UiSystem;
} // namespace vv

namespace benchui {

struct OffscreenUi {
    vv::Engine engine;
    std::unique_ptr<vv::GraphicsDevice> device;
    std::unique_ptr<vv::RenderSystem> render;
    std::unique_ptr<vv::InputSystem> input;
    std::unique_ptr<vv::UiSystem> ui;
    std::unique_ptr<vv::UiOverlay> overlay;

    OffscreenUi();
    ~OffscreenUi();
    OffscreenUi(const OffscreenUi&) = delete;
    OffscreenUi& operator=(const OffscreenUi&) = delete;

    // Waits for the picture: reads back the centre pixel.
    void finish();
};

// Skips without an OpenGL context; otherwise runs warmupFrames, then times one 60 Hz frame
// and its finish an iteration.
void runFinishedFrames(benchmark::State& state, OffscreenUi& stage, int warmupFrames = 0);

} // namespace benchui
