// The cost of drawing a frame at 1280x720 off-screen: a lit scene of 50 meshes on a ground
// plane under a sun (no, hard or soft shadows) and a sky, beside an empty frame (one camera, nothing to
// draw) in the same run. "Submit" times the main thread issuing the frame; "Finished" also
// waits for the picture (one pixel read back), which on a software rasteriser is the drawing
// itself. CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Skybox.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace vv;

constexpr int kMeshes = 50;

struct Stage {
    Engine engine;
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<RenderSystem> render;

    Stage(bool scene, LightShadows shadows) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
        log::setEchoToStdout(false);
        device = GraphicsDevice::create(GraphicsMode::Headless, 1280, 720);
        render = std::make_unique<RenderSystem>(engine, *device);
        GameObject& cam = engine.createObject("Camera");
        cam.transform().setPosition({0, 9, -16});
        cam.transform().lookAt({0, 0, 2});
        Camera& camera = cam.addComponent<Camera>();
        if (!scene) {
            camera.clearFlags = CameraClear::SolidColor;
            return;
        }
        RenderSettings::skybox = SkyboxMaterial::day();
        GameObject& sun = engine.createObject("Sun");
        sun.transform().setEulerAngles({50, 30, 0});
        sun.addComponent<Light>().shadows = shadows;
        GameObject& ground = createPrimitive(PrimitiveType::Plane, "Ground");
        ground.transform().setLocalScale({3, 1, 3});
        for (int i = 0; i < kMeshes; ++i) {
            GameObject& o = createPrimitive(i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube);
            o.transform().setPosition({static_cast<float>(i % 10) * 2.2f - 10, 0.5f, static_cast<float>(i / 10) * 2.5f});
            o.getComponent<MeshRenderer>()->setSharedMaterial(
                Material::create(Color::fromHSV(static_cast<float>(i) / kMeshes, 0.6f, 0.9f)));
        }
    }

    void finish() {
        Texture2D pixel(1, 1);
        pixel.readPixels({640, 360, 1, 1});
        benchmark::DoNotOptimize(pixel.getPixel(0, 0));
    }
};

void run(benchmark::State& state, bool scene, bool wait) {
    const auto shadows = static_cast<LightShadows>(state.range(0));
    Stage stage(scene, shadows);
    if (!stage.device->hasGl()) {
        state.SkipWithError("no OpenGL context can be made here");
        return;
    }
    stage.render->drawFrame();
    stage.finish();
    for (auto _ : state) {
        stage.render->drawFrame();
        stage.render->present();
        if (wait) stage.finish();
    }
    state.counters["drawCalls"] = stage.render->lastFrameStats().drawCalls;
}

void EmptyFrameSubmit(benchmark::State& state) { run(state, false, false); }
void LitScene50MeshesSubmit(benchmark::State& state) { run(state, true, false); }
void EmptyFrameFinished(benchmark::State& state) { run(state, false, true); }
void LitScene50MeshesFinished(benchmark::State& state) { run(state, true, true); }

// The argument is the shadow level of the quality setting: 0 none, 1 hard, 2 soft.
BENCHMARK(EmptyFrameSubmit)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LitScene50MeshesSubmit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrameFinished)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LitScene50MeshesFinished)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
