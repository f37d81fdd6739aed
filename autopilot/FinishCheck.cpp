/*
 * Loads the builder scene, has its loader rebuild the level, starts a test ride and lets ride()
 * play it, then turns the outcome into a FinishCheck. A setup problem or a scene left mid-ride
 * gives a failed Result, while a loss or a timeout is a successful Result that tells where and how
 * the ride ended. The level must be loaded and its modules counted before the test ride starts.
 */
#include "autopilot/FinishCheck.h"

#include <cstdio>

#include "builder/BuilderManager.h"
#include "builder/LoadJsonLevel.h"
#include "builder/ModuleNames.h"
#include "builder/TestRideMode.h"
#include "platform/core/Engine.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"

namespace velvane::autopilot {
namespace {

constexpr float kFallHeight = -50; // the ride's own rule for a fall

// The module the cart was on: modules run from their origin towards −x, so it is the last one
// whose origin is not behind the cart.
void whereItEnded(const vv::GameObject& level, float cartX, FinishCheck& check) {
    int index = 0;
    for (const vv::GameObject* module : level.children()) {
        if (builder::isFixedPiece(module->name())) continue;
        // The first module counts even when the cart never left the start pieces.
        if (++index > 1 && module->transform().position().x < cartX) break;
        // Overwritten on each pass, so the last module reached stays; this relies on children()
        // listing modules in road order. With origins at x = 0, -10 and -20 and the cart at -14,
        // modules 1 and 2 are stored, then -20 < -14 ends the loop at module 2.
        check.module = index;
        check.moduleName = module->name();
    }
}

} // namespace

vv::Result<FinishCheck> checkFinish(vv::Engine& engine, Finger& finger, const common::CustomLevel& level,
                                    double maxSeconds) {
    if (!engine.hasScene("Builder") || !engine.loadSceneNow("Builder")) return vv::fail("there is no builder scene");
    engine.runFrames(2, kFrameSeconds);
    auto* loader = engine.findObjectOfType<builder::LoadJsonLevel>();
    auto* mode = engine.findObjectOfType<builder::TestRideMode>();
    auto* bm = engine.findObjectOfType<builder::BuilderManager>();
    if (!loader || !mode || !bm || !bm->Parent) return vv::fail("the builder scene is incomplete");
    loader->LoadRecord(level);
    engine.runFrames(2, kFrameSeconds);
    if (bm->moduleCount() == 0) return vv::fail("none of its modules is one the builder knows");
    mode->TestRide();
    auto ridden = ride(engine, finger, maxSeconds);
    if (!ridden) return vv::fail(ridden.reason());
    FinishCheck check;
    check.ride = *ridden;
    switch (ridden->end) {
    // A win returns at once, so module stays 0 and moduleName empty.
    case RideOutcome::End::Won: check.end = FinishCheck::End::Finished; return check;
    case RideOutcome::End::SceneLeft: return vv::fail("the ride's scene was left");
    case RideOutcome::End::TimedOut: check.end = FinishCheck::End::TimedOut; break;
    // Provisional: a loss may still become Fell or Stalled below.
    case RideOutcome::End::Lost: check.end = FinishCheck::End::HitObstacle; break;
    }
    const ride::SessionManager* session = ride::SessionManager::instance.get();
    const vv::GameObject* cart = session ? session->Dravo.get() : nullptr;
    // Without a cart the end found so far stands, with no module named.
    if (!cart) return check;
    whereItEnded(*bm->Parent, cart->transform().position().x, check);
    // A timeout also gets its module above, but its end is not judged further.
    if (check.end == FinishCheck::End::HitObstacle) {
        const vv::GameObject* ben = session->Ben.get();
        const ride::DravoController* controller = cart->getComponent<ride::DravoController>();
        // The height test comes first, so a cart below the limit with no stamina counts as fallen,
        // not stalled.
        if (cart->transform().position().y < kFallHeight || (ben && ben->transform().position().y < kFallHeight))
            check.end = FinishCheck::End::Fell;
        else if (controller && controller->stamina == 0 && controller->cur_speed < 0.1f)
            check.end = FinishCheck::End::Stalled;
    }
    return check;
}

std::string describe(const FinishCheck& check) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", check.ride.seconds);
    if (check.end == FinishCheck::End::Finished) return std::string("ride check: finished after ") + seconds + " s";
    // Stands for HitObstacle, which the switch leaves to its default case.
    const char* how = "hit an obstacle";
    switch (check.end) {
    case FinishCheck::End::Fell: how = "fell"; break;
    case FinishCheck::End::Stalled: how = "stalled"; break;
    case FinishCheck::End::TimedOut: how = "timed out"; break;
    default: break;
    }
    return std::string("ride check: not finished: ") + how + " at module " + std::to_string(check.module) + " (" +
           check.moduleName + "), " + std::to_string(check.ride.metresAlong) + " m along the road, after " + seconds +
           " s";
}

} // namespace velvane::autopilot
