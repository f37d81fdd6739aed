/*
 * Checks that a clip played by the Animation component writes sampled curve values into transforms
 * as engine frames pass. Each test adds the component to an object placed at (5, 5, 5), registers
 * clips under a name, starts one and steps the engine by frames of 1/60 s. The start offset of 5
 * makes an untouched channel easy to tell from an animated one. A clip has to be added before play
 * can find it, and poses are read back from the transform rather than from the component.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

// Keys with flat tangents, the way the ride camera builds its preview.
AnimationCurve flat(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.addKey(t, v);
    return c;
}

std::shared_ptr<AnimationClip> previewClip() {
    auto clip = std::make_shared<AnimationClip>("preview");
    clip->setCurve(AnimatedChannel::LocalPositionX, flat({{0, 0}, {2, -10}}));
    clip->setCurve(AnimatedChannel::LocalPositionY, flat({{0, 10}, {1, 14}, {2, 12}}));
    clip->setCurve(AnimatedChannel::LocalPositionZ, flat({{0, 40}, {2, 40}}));
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    Animation& makePlayer() {
        GameObject& o = engine.createObject("camera");
        o.transform().setLocalPosition({5, 5, 5});
        return o.addComponent<Animation>();
    }
    Engine engine;
};

TEST_F(AnimationTest, ClipMovesLocalPositionAlongItsKeysAndStopsAtItsEnd) {
    Animation& anim = makePlayer();
    const auto clip = previewClip();
    anim.addClip(clip, clip->name);
    ASSERT_TRUE(anim.play("preview"));
    const Transform& t = anim.transform();
    EXPECT_EQ(t.localPosition(), (Vector3{0, 10, 40})); // the first pose at once
    engine.runFrames(30);                                 // 0.5 s
    EXPECT_TRUE(anim.isPlaying("preview"));
    // With zero slope at both keys the blend at u = 0.25 is 3u² - 2u³ = 0.1875 - 0.03125 =
    // 0.15625, and -10 times that is -1.5625; a straight line would give -2.5.
    EXPECT_NEAR(t.localPosition().x, -1.5625f, 1e-3f); // a quarter of the way along an eased key pair
    engine.runFrames(30); // 1 s: on the middle key
    EXPECT_NEAR(t.localPosition().x, -5, 1e-3f);
    EXPECT_NEAR(t.localPosition().y, 14, 1e-3f);
    // One frame more than the 60 needed, so rounding in the summed frame times cannot leave the
    // clip just short of 2 s.
    engine.runFrames(61); // past 2 s
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(t.localPosition(), (Vector3{-10, 12, 40}));
    engine.runFrames(10);
    EXPECT_EQ(t.localPosition(), (Vector3{-10, 12, 40}));
}

TEST_F(AnimationTest, WrapModesFoldTime) {
    struct Case {
        WrapMode mode;
        bool playingAfter;
        float expectedX; // after 2.5 s of a 0 → -10 line over 2 s
    };
    // At 2.5 s Once holds the end value, Loop is at 2.5 - 2 = 0.5 s and so at -2.5, and PingPong
    // has turned back from 2 s to 1.5 s and so is at -7.5.
    for (const Case c : {Case{WrapMode::Once, false, -10}, Case{WrapMode::Loop, true, -2.5f},
                         Case{WrapMode::PingPong, true, -7.5f}}) {
        Animation& anim = makePlayer();
        auto clip = std::make_shared<AnimationClip>("line");
        clip->setCurve(AnimatedChannel::LocalPositionX, AnimationCurve::linear(0, 0, 2, -10));
        clip->wrapMode = c.mode;
        anim.addClip(clip, "line");
        anim.play();
        engine.runFrames(150);
        EXPECT_EQ(anim.isPlaying(), c.playingAfter) << static_cast<int>(c.mode);
        EXPECT_NEAR(anim.transform().localPosition().x, c.expectedX, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_EQ(anim.transform().localPosition().y, 5.0f); // channels without curves stay
    }
}

TEST_F(AnimationTest, PlayStopAndUnknownNames) {
    LogCapture capture;
    Animation& anim = makePlayer();
    EXPECT_FALSE(anim.play());
    EXPECT_FALSE(anim.play("missing"));
    EXPECT_TRUE(capture.contains("missing"));
    EXPECT_FALSE(anim.isPlaying());

    const auto clip = previewClip();
    // The same clip goes in under two names, so lookup has to use the name given here and not the
    // clip's own name, preview.
    anim.addClip(clip, "a");
    anim.addClip(clip, "b");
    EXPECT_TRUE(anim.play("a"));
    EXPECT_TRUE(anim.play("b")); // stops a
    EXPECT_FALSE(anim.isPlaying("a"));
    EXPECT_TRUE(anim.isPlaying("b"));
    engine.runFrames(30);
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    const Vector3 held = anim.transform().localPosition();
    engine.runFrames(30);
    EXPECT_EQ(anim.transform().localPosition(), held);
}

TEST_F(AnimationTest, ClipCanDriveADescendantByPath) {
    Animation& anim = makePlayer();
    GameObject& arm = engine.createObject("arm", &anim.gameObject());
    engine.createObject("hand", &arm);
    auto clip = std::make_shared<AnimationClip>("wave");
    clip->setCurve("arm/hand", AnimatedChannel::LocalScaleX, AnimationCurve::linear(0, 1, 1, 3));
    // No object matches this path; the curve must be skipped without landing on the player itself,
    // whose x stays 5.
    clip->setCurve("no/such", AnimatedChannel::LocalPositionX, AnimationCurve::linear(0, 1, 1, 3));
    anim.addClip(clip, "wave");
    anim.play("wave");
    engine.runFrames(61);
    EXPECT_NEAR(arm.find("hand")->transform().localScale().x, 3, 1e-4f);
    EXPECT_EQ(anim.transform().localPosition().x, 5.0f);
}

} // namespace
