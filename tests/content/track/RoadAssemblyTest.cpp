/*
 * Checks how a list of module names becomes a record of poses, and how that record becomes a road
 * in the scene. assembleChain snaps the modules together and returns only the record; buildRoad
 * then places two fixed pieces and the recorded modules as direct children of one root. The tests
 * compare sockets, names and poses on both sides, then cast rays and drop a rider on the built
 * road. Because of the fixed pieces, module i of a record without unknown names is child i + 2 of
 * the road.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "builder/levelfile/LevelFile.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/BoxCollider.h"
#include "ride/Collectable.h"
#include "snapping/InGameSnappable.h"
#include "snapping/SnapPiece.h"

namespace velvane::content::track {

using common::CustomLevel;
using ride::Collectable;

using namespace vv;

namespace {

// Bends that leave the road on a slope, pieces laid on that slope, a pickup on the slope, a
// jump with its gap and a pickup at the bottom of a bend.
const std::vector<std::string> kMixed = {"straight", "rampUp", "straight", "Coin", "flatShort", "rampDown", "gap",
                                         "rampDown", "Power", "rampUp", "descent", "bump", "finish"};

// A socket's place and the direction it points out of its module, both in world space.
struct SocketPose {
    Vector3 point, out;
};
// Index 0 is the entry and 1 the exit, the order in which each module keeps its sockets.
SocketPose socket(const GameObject& module, size_t index) {
    const Transform& t = module.find("Sockets")->child(index).transform();
    return {t.position(), t.forward()};
}

class RoadAssembly : public ::testing::Test {
protected:
    void SetUp() override { registerModuleTemplates(engine); }
    Engine engine;
};

TEST_F(RoadAssembly, EachModuleMeetsTheFreeSocketOfTheOneBefore) {
    const CustomLevel level = assembleChain(engine, kMixed);
    GameObject& road = buildRoad(engine, engine.activeScene(), level, "[Level1]");
    ASSERT_EQ(road.childCount(), kMixed.size() + 2);
    // Starting at 1 takes in the joint between the two fixed pieces and the one from them to the
    // first module, besides those of the list.
    for (size_t i = 1; i < road.childCount(); ++i) {
        SCOPED_TRACE(road.child(i).name());
        const SocketPose free = socket(road.child(i - 1), 1), entry = socket(road.child(i), 0);
        EXPECT_LT(distance(free.point, entry.point), 1e-3f);
        // Two sockets that meet look in opposite directions, so their dot product is close to −1.
        // The limit allows about a quarter of a degree.
        EXPECT_LT(dot(free.out, entry.out), -0.99999f) << "out directions face each other";
    }
    // The climb really climbed and the chain came back level before the finish.
    EXPECT_GT(road.child(5).transform().position().y, 2.0f);
    // An exit direction without a y part is level. The two rampUp and two rampDown bends in the
    // list have to cancel out for this to hold.
    EXPECT_NEAR(socket(road.child(road.childCount() - 1), 1).out.y, 0.0f, 1e-4f);
}

TEST_F(RoadAssembly, TheChainIsLaidOutOfSightAndLeavesNothingBehind) {
    PhysicsWorld physics(engine);
    // Both scenes are counted before the chain is laid, so a module left behind in either one
    // shows as a higher count.
    const size_t templates = engine.templates().rootCount();
    const size_t live = engine.activeScene().rootCount();
    const CustomLevel level = assembleChain(engine, kMixed);
    EXPECT_EQ(level.AmountModules, static_cast<int>(kMixed.size()));
    EXPECT_EQ(engine.templates().rootCount(), templates);
    EXPECT_EQ(engine.activeScene().rootCount(), live) << "nothing woke in the game";
    EXPECT_EQ(engine.findObjectOfType<Rigidbody>(), nullptr);

    // A ridden road stands at the record's poses, its modules unlinked and never draggable.
    GameObject& road = buildRoad(engine, engine.activeScene(), level, "[Level1]");
    EXPECT_TRUE(road.getComponentsInChildren<snapping::InGameSnappable>(true).empty());
    // With both sockets of a module free, the road stands by its recorded poses alone and no
    // snapping link holds it.
    for (GameObject* m : road.children()) EXPECT_EQ(m->getComponent<snapping::SnapPiece>()->CountUnconnectedSockets(), 2);
}

TEST_F(RoadAssembly, TheRecordHoldsTheModulesAfterTheFixedPieces) {
    LogCapture log;
    std::vector<std::string> names = kMixed;
    // The unknown name goes into the middle of the list, so dropping it must leave the modules on
    // either side of it in order.
    names.insert(names.begin() + 3, "noSuchModule");
    const CustomLevel level = assembleChain(engine, names);
    EXPECT_TRUE(log.contains("noSuchModule"));
    EXPECT_EQ(level.AuthorName, "");
    EXPECT_EQ(level.LevelName, "levelName");
    ASSERT_EQ(level.AmountModules, static_cast<int>(kMixed.size()));
    ASSERT_EQ(level.modules.size(), kMixed.size());
    for (size_t i = 0; i < kMixed.size(); ++i) EXPECT_EQ(level.modules[i].name, kMixed[i]);
    // Coins counts the coin modules alone: the list has one Coin, and its Power adds nothing.
    EXPECT_EQ(level.Coins, 1);
    // The fixed pieces are 12 m and 6 m long, so the first module starts 18 m along.
    EXPECT_TRUE(approxEqual(level.modules[0].pos, {-18, 0, 0}, 1e-4f));
    for (const auto& m : level.modules)
        for (float a : {m.rot.x, m.rot.y, m.rot.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    // A climbing bend turns the next module nose-up: about z, read back in [0, 360).
    EXPECT_NEAR(level.modules[2].rot.z, 345.0f, 1e-2f);
    // The road runs towards −x, so the length is the negated x of the last module's origin,
    // rounded to a whole metre: −123.4 gives 123.
    EXPECT_EQ(level.Length, -std::nearbyint(level.modules.back().pos.x));
    // A record without modules has a length of 0 and no last module is read.
    EXPECT_EQ(roadLength(CustomLevel{}), 0.0f);
}

TEST_F(RoadAssembly, BuildsTheRoadOfALevelFileAsDirectChildren) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "track_road.json";
    CustomLevel level = assembleChain(engine, {"straight", "Coin", "flatShort", "Power", "finish"});
    // The extra module has a name that no template carries. AmountModules is set again after it
    // goes in, so the count and the list agree in the file.
    level.modules.insert(level.modules.begin() + 1, CustomLevel::Module("retired", {}, {}, Vector3::one()));
    level.AmountModules = static_cast<int>(level.modules.size());
    const auto written = builder::levelfile::writeFile(file, level);
    ASSERT_TRUE(written) << written.reason();
    const auto read = builder::levelfile::readFile(file);
    ASSERT_TRUE(read) << read.reason();

    LogCapture log;
    GameObject& road = buildRoad(engine, engine.activeScene(), *read, "[Level3]");
    EXPECT_TRUE(log.contains("retired")) << "an unknown module is skipped with a line";
    EXPECT_EQ(road.tag(), "road");
    EXPECT_EQ(road.parent(), nullptr);
    EXPECT_TRUE(road.activeInHierarchy());
    std::vector<std::string> names;
    for (GameObject* c : road.children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"startNONEEDED", "start2NONEEDED", "straight", "Coin", "flatShort",
                                               "Power", "finish"}));
    EXPECT_EQ(engine.findWithTag("road"), &road);
    // Skipping "retired" shifts the numbering: the Coin is modules[2] in the record, but child 3
    // of the road, after the two fixed pieces and the straight.
    EXPECT_TRUE(approxEqual(road.child(3).transform().position(), level.modules[2].pos, 1e-4f));
}

TEST_F(RoadAssembly, WheelRaysFindOneSmoothSurfaceAcrossTheJoints) {
    PhysicsWorld physics(engine);
    GameObject& road = buildRoad(engine, engine.activeScene(), assembleChain(engine, kMixed), "[Level1]");
    engine.runFrame(1.0 / 60.0);
    // Just either side of every joint but the jump's, and across the middle of each module.
    int probed = 0;
    for (size_t i = 1; i < road.childCount(); ++i) {
        const Vector3 joint = socket(road.child(i), 0).point;
        // Three lines, the middle and 1.2 m to either side, so that a module tilted sideways
        // cannot pass by matching in the middle alone.
        for (float z : {-1.2f, 0.0f, 1.2f}) {
            RaycastHit before, after;
            // Rays start 3 m above the joint and are 6 m long, so they also find a surface up to 3
            // m below it.
            const Vector3 above{0, 3, z};
            // The road runs towards −x, so 1 cm to the + side is still the module before the joint
            // and 1 cm to the other side is the one after it.
            ASSERT_TRUE(Physics::raycast(joint + above + Vector3{0.01f, 0, 0}, Vector3::down(), before, 6,
                                         Physics::kAllLayers, false));
            ASSERT_TRUE(Physics::raycast(joint + above - Vector3{0.01f, 0, 0}, Vector3::down(), after, 6,
                                         Physics::kAllLayers, false));
            EXPECT_NEAR(before.point.y, after.point.y, 0.01f) << road.child(i).name();
            // The bend's slope of 15 degrees gives a normal with y of about 0.966, just inside the
            // limit; a ray that met an edge or a side wall would fall below it.
            EXPECT_GT(before.normal.y, 0.95f);
            EXPECT_GT(after.normal.y, 0.95f);
            ++probed;
        }
    }
    // The 13 names and two fixed pieces make 14 joints, so 42 probes are expected.
    EXPECT_EQ(probed, 3 * static_cast<int>(road.childCount() - 1));
}

TEST_F(RoadAssembly, ACoinIsPickedUpOnceByAPlayerFallingThroughIt) {
    PhysicsWorld physics(engine);
    GameObject& road = buildRoad(engine, engine.activeScene(), assembleChain(engine, {"straight", "Coin", "straight"}),
                                 "[Level1]");
    // Child 3 is the Coin: two fixed pieces and a straight come before it.
    GameObject* coin = road.child(3).find("CoinPickup");
    ASSERT_NE(coin, nullptr);
    int pickups = 0;
    auto subscription = coin->getComponent<Collectable>()->OnPickup.subscribe([&](Collectable&) { ++pickups; });

    const Vector3 spot = coin->transform().position();
    GameObject& rider = engine.createObject("Ben");
    rider.setTag("player");
    // From 4 m up the rider falls for just under a second, and the 120 frames give two, enough to
    // pass the coin and come to rest.
    rider.transform().setPosition(spot + Vector3{0, 4, 0});
    rider.addComponent<BoxCollider>().setSize({0.4f, 0.8f, 0.4f});
    rider.addComponent<Rigidbody>().setMass(60);
    // The coin is destroyed during the run, so the raw pointer must not be used afterwards. The
    // Ref turns false when its object goes, which is what the check below reads.
    Ref<GameObject> coinRef = coin;
    for (int i = 0; i < 120; ++i) engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(pickups, 1);
    EXPECT_FALSE(coinRef) << "the coin goes once taken";
    // The box is 0.8 m high, so its centre rests 0.4 m above the road. The coin is a trigger and
    // must not hold the rider up.
    EXPECT_NEAR(rider.transform().position().y, spot.y + 0.4f, 0.05f) << "landed on the road";
}

} // namespace
} // namespace velvane::content::track
