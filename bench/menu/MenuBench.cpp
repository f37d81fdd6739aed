// One frame of the level menu "Levels" at 1280x720 off-screen (its thirty decorated buttons,
// pager, counters and panels, the backdrop behind them, the menu's components running), beside
// the same scene with the menu's behaviour stripped: the same images, texts and kit buttons as
// plain UI objects, and the backdrop's meshes, lines, particles and lights as plain renderers.
// The ratio is what the menu's components cost over showing what they built. "Finished" waits for
// the picture (one pixel read back); CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/InstalledPrefs.h"
#include "bench/support/OffscreenUi.h"
#include "content/scenes/LevelsScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {

// What is left of an object once the menu's behaviour is taken away: its rectangle, its
// graphics, the kit's control on it, and what draws it.
bool plain(const vv::Component& c) {
    return dynamic_cast<const vv::Graphic*>(&c) || dynamic_cast<const vv::RectTransform*>(&c) ||
           dynamic_cast<const vv::Selectable*>(&c) ||
           dynamic_cast<const vv::Canvas*>(&c) || dynamic_cast<const vv::RectMask*>(&c) ||
           dynamic_cast<const vv::Camera*>(&c) || dynamic_cast<const vv::Light*>(&c) ||
           dynamic_cast<const vv::MeshFilter*>(&c) || dynamic_cast<const vv::MeshRenderer*>(&c) ||
           dynamic_cast<const vv::LineRenderer*>(&c) ||
           dynamic_cast<const vv::SpriteRenderer*>(&c) || dynamic_cast<const vv::ParticleSystem*>(&c);
}

void strip(vv::Engine& engine, vv::GameObject& object) {
    std::vector<vv::Component*> behaviour;
    for (const auto& c : object.components())
        if (!plain(*c)) behaviour.push_back(c.get());
    for (vv::Component* c : behaviour) engine.destroyImmediate(*c);
    for (vv::GameObject* child : object.children()) strip(engine, *child);
}

struct Stage {
    benchui::InstalledPrefs prefs;
    benchui::OffscreenUi offscreen;

    explicit Stage(bool menu) {
        // A player part-way: open, new and locked buttons with stars, and no welcome panel.
        vv::Prefs::setInt("cur_level", 6);
        vv::Prefs::setInt("InfoViewedNew", 1);
        for (int n = 0; n < 6; ++n) vv::Prefs::setInt("level_" + std::to_string(n) + "_stars", 1 + n % 3);
        vv::Engine& engine = offscreen.engine;
        engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene); });
        engine.loadSceneNow("Levels");
        engine.createObject("Camera").addComponent<vv::Camera>();
        engine.runFrames(30); // decorated, counted up, the pager at rest
        if (!menu)
            for (vv::GameObject* root : engine.activeScene().rootObjects()) strip(engine, *root);
    }
};

void run(benchmark::State& state, bool menu) {
    Stage stage(menu);
    benchui::runFinishedFrames(state, stage.offscreen);
}

void PlainCanvasFrameFinished(benchmark::State& state) { run(state, false); }
void LevelsFrameFinished(benchmark::State& state) { run(state, true); }

BENCHMARK(PlainCanvasFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsFrameFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
