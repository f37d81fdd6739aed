// The rider's hit zones on the real cart: an obstacle on him and the finish reach them, the
// road under the wheels does not.
#include "tests/support/CartFixture.h"

#include "platform/physics/BoxCollider.h"
#include "ride/Hitbox.h"

namespace velvane::ride {
namespace {

using HitboxTest = CartFixture;

TEST_F(HitboxTest, AnObstacleOnTheRiderAndTheFinishReachHisHitZones) {
    settleOnRoad(200);
    int obstacles = 0, finishes = 0;
    std::vector<vv::Subscription> subscriptions;
    for (Hitbox* h : cart.ben->getComponentsInChildren<Hitbox>()) {
        subscriptions.push_back(h->OnHitObstacle.subscribe([&obstacles](Hitbox&) { ++obstacles; }));
        subscriptions.push_back(h->OnGetFinish.subscribe([&finishes](Hitbox&) { ++finishes; }));
    }
    vv::GameObject& line = engine.createObject("FinishLine");
    line.setTag("finish");
    line.transform().setPosition({-12, 2, 0});
    auto& trigger = line.addComponent<vv::BoxCollider>();
    trigger.setIsTrigger(true);
    trigger.setSize({1, 4, 3});
    cart.body->setVelocity({-8, 0, 0});
    runSeconds(2);
    EXPECT_GE(finishes, 1);
    EXPECT_EQ(obstacles, 0) << "the road under the wheels and the finish are no obstacles";

    // A beam across the road at the rider's height: the frame passes under it, he does not.
    vv::GameObject& beam = engine.createObject("beam");
    beam.transform().setPosition(position() + vv::Vector3{-5, 1.2f, 0});
    beam.addComponent<vv::BoxCollider>().setSize({0.3f, 0.4f, 3});
    cart.body->setVelocity({-6, 0, 0});
    runSeconds(1.5);
    EXPECT_GE(obstacles, 1);
}

} // namespace
} // namespace velvane::ride
