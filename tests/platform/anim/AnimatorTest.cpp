/*
 * Drives a small state machine through the engine's frame loop and checks which state it is in and
 * what pose its clip has written. SetUp builds the states and transitions first and then enters
 * Idle, so each test starts from the same point; parameters set by a test take effect when the
 * next frame evaluates the transitions. Idle has no clip, so entering it leaves the transform
 * where the last clip put it.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

std::shared_ptr<AnimationClip> slide(float seconds, float toX) {
    auto clip = std::make_shared<AnimationClip>("slide");
    clip->setCurve(AnimatedChannel::LocalPositionX, AnimationCurve::linear(0, 0, seconds, toX));
    return clip;
}

// A pusher: idle until the "push" trigger, a 0.5 s push, then back to idle at the push's end.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& o = engine.createObject("pusher");
        animator = &o.addComponent<Animator>();
        animator->addState({"Idle", nullptr});
        animator->addState({"Push", slide(0.5f, 2)});
        animator->addTransition({"Idle", "Push", {{"push", AnimatorConditionKind::Trigger}}});
        // No condition, only an exit time of 1, which is one full clip length: 0.5 s here.
        animator->addTransition({"Push", "Idle", {}, true, 1});
        animator->play("Idle");
    }
    Engine engine;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToTheNextStateAndExitTimeBringsItBack) {
    engine.runFrames(10);
    EXPECT_TRUE(animator->isInState("Idle"));
    animator->setTrigger("push");
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(animator->currentStateName(), "Push");
    // The push covers 2 units in 0.5 s, about 0.067 a frame, so the tolerance of 0.05 is tight
    // enough to notice one frame too many or too few.
    engine.runFrames(15); // 0.25 s into the push
    EXPECT_NEAR(animator->transform().localPosition().x, 1, 0.05f);
    // 31 frames since entry make about 0.517 s, past the 0.5 s exit point.
    engine.runFrames(16);
    EXPECT_TRUE(animator->isInState("Idle")); // the trigger was used up
    EXPECT_NEAR(animator->transform().localPosition().x, 2, 1e-4f);
    engine.runFrames(30);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    animator->setTrigger("push");
    animator->resetTrigger("push");
    engine.runFrames(5);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorTest, BoolConditionsAndAnyStateTransitions) {
    animator->addState({"Broken", nullptr});
    // An empty source name makes the transition apply from whichever state is current.
    animator->addTransition({"", "Broken", {{"broken", AnimatorConditionKind::BoolTrue}}});
    animator->addTransition({"Broken", "Idle", {{"broken", AnimatorConditionKind::BoolFalse}}});
    animator->setTrigger("push");
    engine.runFrame(1.0 / 60);
    ASSERT_TRUE(animator->isInState("Push"));
    animator->setBool("broken", true);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(animator->isInState("Broken"));
    engine.runFrames(5);
    EXPECT_TRUE(animator->isInState("Broken")); // does not re-enter itself
    animator->setBool("broken", false);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(animator->isInState("Idle"));
}

TEST_F(AnimatorTest, PlayEntersANamedStateAndLoopsItsClip) {
    LogCapture capture;
    EXPECT_FALSE(animator->play("Animation9"));
    EXPECT_TRUE(capture.contains("Animation9"));
    animator->addState({"Animation1", slide(1, 10), 1, true});
    ASSERT_TRUE(animator->play("Animation1"));
    engine.runFrames(90); // 1.5 s of a looping 1 s clip
    EXPECT_TRUE(animator->isInState("Animation1"));
    // x comes from the wrapped time, 0.5 s into a slide to 10, while normalizedTime keeps counting
    // whole passes.
    EXPECT_NEAR(animator->transform().localPosition().x, 5, 0.01f);
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 0.01f);
}

TEST_F(AnimatorTest, ReenablingReturnsToTheDefaultState) {
    animator->setTrigger("push");
    engine.runFrame(1.0 / 60);
    ASSERT_TRUE(animator->isInState("Push"));
    // No frame runs between the two calls, so the reset has to happen in the calls themselves.
    animator->setEnabled(false);
    animator->setEnabled(true);
    EXPECT_TRUE(animator->isInState("Idle"));
}

} // namespace
