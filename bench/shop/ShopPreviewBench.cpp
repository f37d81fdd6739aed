// One frame of "Levels" at 1280x720 off-screen with the shop open: its live preview (a camera
// drawing the two turning carts into a 360x300 picture) beside the same shop with the preview
// switched off, its picture still shown. The ratio is what the preview costs the menu's frame.
// "Finished" waits for the picture (one pixel read back); CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include "bench/support/InstalledPrefs.h"
#include "bench/support/OffscreenUi.h"
#include "content/scenes/LevelsScene.h"
#include "economy/ShopTurntable.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"

namespace {

struct Stage {
    benchui::InstalledPrefs prefs;
    benchui::OffscreenUi offscreen;

    explicit Stage(bool preview) {
        vv::Prefs::setInt("InfoViewedNew", 1);
        vv::Prefs::setInt("WithoutACC", 1);
        vv::Prefs::setInt("coins", 3000);
        vv::Engine& engine = offscreen.engine;
        engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene); });
        engine.loadSceneNow("Levels");
        engine.createObject("Camera").addComponent<vv::Camera>();
        engine.runFrames(5);
        // Today's notice out of the way.
        if (vv::GameObject* notice = engine.find("Canvas/Notification")) notice->setActive(false);
        engine.find("Canvas/OpenShop")->getComponent<vv::Button>()->press();
        engine.runFrames(30); // open, the preview turning
        if (!preview) {
            vv::GameObject& shop = *engine.find("Canvas/Shop");
            shop.getComponent<velvane::economy::ShopTurntable>()->setEnabled(false);
        }
    }
};

void run(benchmark::State& state, bool preview) {
    Stage stage(preview);
    benchui::runFinishedFrames(state, stage.offscreen);
}

void ShopWithoutPreviewFrameFinished(benchmark::State& state) { run(state, false); }
void ShopWithPreviewFrameFinished(benchmark::State& state) { run(state, true); }

BENCHMARK(ShopWithoutPreviewFrameFinished)->Unit(benchmark::kMillisecond);
BENCHMARK(ShopWithPreviewFrameFinished)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
