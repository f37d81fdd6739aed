// A spent effect's timer: it counts scaled seconds, so a pickup's effect lingers in slow motion.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "ride/DestroyAfter.h"

namespace velvane::ride {
namespace {

TEST(DestroyAfter, DestroysItsObjectAfterItsScaledSeconds) {
    vv::Engine engine;
    vv::GameObject& effect = engine.createObject("CoinEffect(Clone)");
    effect.addComponent<DestroyAfter>().seconds = 1.5f;
    engine.setTimeScale(0.5f);
    engine.runFrames(177, 1.0 / 60); // 1.475 scaled seconds
    EXPECT_NE(engine.find("CoinEffect(Clone)"), nullptr);
    engine.runFrames(6, 1.0 / 60);
    EXPECT_EQ(engine.find("CoinEffect(Clone)"), nullptr);
    engine.shutdown();
}

} // namespace
} // namespace velvane::ride
