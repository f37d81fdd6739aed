// Rides on several threads at once, each its own engine: every ride is the ride it would be
// alone, to the metre and the score. Any state the engines share across threads would show.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "autopilot/InputFinger.h"
#include "autopilot/RideAutopilot.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Folders.h"
#include "ride/levelSelected.h"
#include "tests/platform/storage/TestFolder.h"

namespace velvane::autopilot {
namespace {

RideOutcome rideRoad(int level) {
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    InputFinger finger{input};
    content::registerScenes(engine);
    ride::levelSelected::carry(engine, level);
    engine.loadSceneNow("mainScene");
    const auto ridden = ride(engine, finger, 40);
    engine.shutdown();
    return ridden ? *ridden : RideOutcome{};
}

TEST(ParallelRides, FourRidesAtOnceAreEachTheRideAlone) {
    vv::log::setEchoToStdout(false);
    // No stores (a proof's rides keep nothing): each ride starts alike. Their ghosts go to a
    // folder of the test's own, one road each.
    vv::test::TestFolder folder;
    vv::Folders::setPersistentDataPath(folder / "data");
    const std::vector<int> roads{0, 1, 2, 3};
    std::vector<RideOutcome> alone;
    for (int road : roads) alone.push_back(rideRoad(road));

    std::vector<RideOutcome> together(roads.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < roads.size(); ++i) threads.emplace_back([&, i] { together[i] = rideRoad(roads[i]); });
    for (std::thread& t : threads) t.join();

    for (size_t i = 0; i < roads.size(); ++i) {
        SCOPED_TRACE("road " + std::to_string(roads[i] + 1));
        EXPECT_GT(alone[i].seconds, 1.0);
        EXPECT_EQ(describe(together[i]), describe(alone[i]));
        EXPECT_EQ(together[i].score, alone[i].score);
    }
    vv::Folders::setPersistentDataPath({});
}

} // namespace
} // namespace velvane::autopilot
