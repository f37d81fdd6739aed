// The economy's running costs, each beside its baseline in the same run:
//   a frame of "Levels" at 1280x720 off-screen with the advert window open and its cool-down
//   counting down (AdsTimer reading "NextAdReadyOn" each physics step), beside the same frame
//   with the countdown stopped (the timer disabled once it showed [9:59]: the same panel on
//   screen, which is the countdown's own cost), beside the menu with the window shut, and
//   beside the window open once the cool-down is over (the offers drawn in place of the panel);
//   a frame of an empty scene with the notification service holding 1,000 scheduled reminders,
//   beside the service holding none, and the service's check of each new second alone.
//   the menu's update alone with the countdown running and stopped.
// "Finished" frames wait for the picture (one pixel read back); CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/InstalledPrefs.h"
#include "bench/support/OffscreenUi.h"
#include "content/scenes/LevelsScene.h"
#include "economy/AdsTimer.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationService.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Popup.h"

namespace {

enum class Window { Shut, CountingDown, CountdownStopped, Offers };

struct MenuStage {
    benchui::InstalledPrefs prefs;
    benchui::OffscreenUi offscreen;

    explicit MenuStage(Window window) {
        vv::Prefs::setInt("cur_level", 6);
        vv::Prefs::setInt("InfoViewedNew", 1);
        vv::Prefs::setInt("WithoutACC", 1);
        vv::Prefs::setString("EveryDayHearts", vv::format(vv::clock::now(), "ddMM"));
        if (window == Window::CountingDown || window == Window::CountdownStopped)
            vv::Prefs::setString("NextAdReadyOn", vv::formatDefault(vv::clock::now().addSeconds(600)));
        vv::Engine& engine = offscreen.engine;
        engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene); });
        engine.loadSceneNow("Levels");
        engine.createObject("Camera").addComponent<vv::Camera>();
        if (window != Window::Shut) engine.find("Canvas")->find("Adverts")->getComponent<vv::Popup>()->open();
        engine.runFrames(30); // counted up, the window open at full size
        if (window == Window::CountdownStopped) engine.findObjectOfType<velvane::economy::AdsTimer>()->setEnabled(false);
    }
};

void menuFrames(benchmark::State& state, Window window) {
    MenuStage stage(window);
    benchui::runFinishedFrames(state, stage.offscreen);
}

// The same menu updated without drawing (no render or UI systems): the frame's CPU work alone,
// free of the rasteriser's spread.
void menuUpdates(benchmark::State& state, Window window) {
    benchui::InstalledPrefs prefs;
    vv::Engine engine;
    vv::Prefs::setInt("InfoViewedNew", 1);
    vv::Prefs::setString("EveryDayHearts", vv::format(vv::clock::now(), "ddMM"));
    vv::Prefs::setString("NextAdReadyOn", vv::formatDefault(vv::clock::now().addSeconds(600)));
    engine.registerScene("Levels", [](vv::Scene& scene) { velvane::content::buildLevelsScene(scene); });
    engine.loadSceneNow("Levels");
    engine.find("Canvas")->find("Adverts")->getComponent<vv::Popup>()->open();
    engine.runFrames(30);
    if (window == Window::CountdownStopped) engine.findObjectOfType<velvane::economy::AdsTimer>()->setEnabled(false);
    for (auto _ : state) engine.runFrame(1.0 / 60);
}

void LevelsUpdateCountdownRunning(benchmark::State& state) { menuUpdates(state, Window::CountingDown); }
void LevelsUpdateCountdownStopped(benchmark::State& state) { menuUpdates(state, Window::CountdownStopped); }

void LevelsFrameAdvertsShut(benchmark::State& state) { menuFrames(state, Window::Shut); }
void LevelsFrameCountdownRunning(benchmark::State& state) { menuFrames(state, Window::CountingDown); }
void LevelsFrameCountdownStopped(benchmark::State& state) { menuFrames(state, Window::CountdownStopped); }
void LevelsFrameAdvertOffers(benchmark::State& state) { menuFrames(state, Window::Offers); }

// The service as a run holds it, with `scheduled` reminders due from tomorrow on.
struct ServiceStage {
    vv::Engine engine;
    vv::NotificationService service{{}, vv::NotificationService::Desktop::Off, false};

    explicit ServiceStage(int scheduled) {
        engine.addSystem(service);
        vv::LocalNotifications::registerChannel({"channel_id", "Default Channel", vv::NotificationImportance::Default, ""});
        const vv::DateTime tomorrow = vv::clock::now().addDays(1);
        for (int i = 0; i < scheduled; ++i)
            vv::LocalNotifications::schedule({"Your daily pack of lives ready", "Don't miss the opportunity",
                                              "icon_small", "icon_large", tomorrow.addSeconds(i), "channel_id"});
    }
    ~ServiceStage() { engine.removeSystem(service); }
    ServiceStage(const ServiceStage&) = delete;
    ServiceStage& operator=(const ServiceStage&) = delete;
};

void notificationFrames(benchmark::State& state, int scheduled) {
    ServiceStage stage(scheduled);
    for (auto _ : state) stage.engine.runFrame(1.0 / 60);
    state.counters["scheduled"] = scheduled;
}

// The check of each new second alone: what is due by now.
void dueChecks(benchmark::State& state, int scheduled) {
    ServiceStage stage(scheduled);
    for (auto _ : state) stage.service.deliverDue();
    state.counters["scheduled"] = scheduled;
}

void NotificationFrameNoneScheduled(benchmark::State& state) { notificationFrames(state, 0); }
void NotificationFrameThousandScheduled(benchmark::State& state) { notificationFrames(state, 1000); }
void NotificationDueCheckNoneScheduled(benchmark::State& state) { dueChecks(state, 0); }
void NotificationDueCheckThousandScheduled(benchmark::State& state) { dueChecks(state, 1000); }

BENCHMARK(LevelsFrameAdvertsShut)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsFrameCountdownRunning)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsFrameCountdownStopped)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsFrameAdvertOffers)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelsUpdateCountdownRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelsUpdateCountdownStopped)->Unit(benchmark::kMicrosecond);
BENCHMARK(NotificationFrameNoneScheduled)->Unit(benchmark::kMicrosecond);
BENCHMARK(NotificationFrameThousandScheduled)->Unit(benchmark::kMicrosecond);
BENCHMARK(NotificationDueCheckNoneScheduled)->Unit(benchmark::kMicrosecond);
BENCHMARK(NotificationDueCheckThousandScheduled)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
