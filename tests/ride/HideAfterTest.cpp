// The pickup text's timer: shown for real seconds, so slow motion does not stretch it, and
// popping up from popScale over the first fifth of that time, each time it is shown.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "ride/HideAfter.h"

namespace velvane::ride {
namespace {

TEST(HideAfter, EachShowingPopsUpAndHidesAfterItsRealSecondsEvenInSlowMotion) {
    vv::Engine engine;
    vv::GameObject& text = engine.createObject("PickupText");
    text.setActive(false);
    auto& hide = text.addComponent<HideAfter>();
    hide.seconds = 1;
    hide.popScale = 0.6f;
    engine.setTimeScale(0.1f);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        text.setActive(true);
        engine.runFrame(0.0);
        EXPECT_NEAR(text.transform().localScale().x, 0.6f, 1e-4f);
        engine.runFrames(6, 1.0 / 60); // 0.1 s: half of the growing
        EXPECT_NEAR(text.transform().localScale().x, 0.8f, 1e-3f);
        engine.runFrames(12, 1.0 / 60);
        EXPECT_NEAR(text.transform().localScale().x, 1.0f, 1e-4f);
        engine.runFrames(40, 1.0 / 60);
        EXPECT_TRUE(text.activeSelf()) << "shown for 0.97 s";
        engine.runFrames(3, 1.0 / 60);
        EXPECT_FALSE(text.activeSelf()) << "hidden after 1 real second at time scale 0.1";
        EXPECT_FLOAT_EQ(text.transform().localScale().x, 1.0f);
    }
    engine.shutdown();
}

} // namespace
} // namespace velvane::ride
