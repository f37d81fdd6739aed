// The 2D sky in a scene: its clock forwards, backwards and paused, the painted texture, the
// fit to the view, the star field with its copies, and scene values it has to do without.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/ParralaxObject.h"
#include "scenery/TimeandSky.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Runs a whole TimeandSky component under the fixture's camera and reads its clock, texture, size
// and stars. sky() makes one at a given hour with a black to white shade at 6:00 and a blue one at
// 18:00, and withStars() adds a star field to it; both must be set up before the frame that is
// meant to use them. In a frame the component advances the clock unless paused, wraps it, paints
// the texture and fits itself to the view. currentTime is in hours and may be written from
// outside, while currentTimeInSeconds follows it.
class TimeandSkyTest : public SceneryTest {
protected:
    TimeandSky& sky(float hour) {
        vv::GameObject& o = engine.createObject("Sky");
        auto& s = o.addComponent<TimeandSky>();
        s.currentTime = hour;
        s.timeRate = 1;
        s.spawnBackground = true;
        s.myRes = SkyResolution::Res32;
        s.backgroundShades = {{6, 0, vv::Gradient({{vv::Color::black(), 0}, {vv::Color::white(), 1}}, {})},
                              {18, 0, vv::Gradient({{vv::Color::blue(), 0}, {vv::Color::blue(), 1}}, {})}};
        return s;
    }
    void withStars(TimeandSky& s) {
        // The template lives in the engine's template store and not in the scene, so what the
        // tests count in the scene are clones.
        vv::GameObject& t = engine.templates().createObject("Starfield");
        auto& p = t.addComponent<vv::ParticleSystem>();
        p.shape.type = vv::ParticleShapeType::Box;
        p.material = vv::Material::create(vv::Color::white(), vv::MaterialShader::Unlit);
        s.spawnStars = true;
        s.myStars.starsTemplate = t;
        s.myStars.starHourStart = 22;
        s.myStars.starHourFinish = 5;
        s.myStars.starFadeInAndOutInMinutes = 30;
        s.myStars.parallaxScale = 0.05f;
        s.myStars.starsOrderInLayer = -9;
    }
    // Counts active objects with exactly this name. A lookup by name gives one object at most and
    // would hide a second set left behind.
    int holders(const char* name) {
        int n = 0;
        engine.forEachActiveObject([&](vv::GameObject& o) { n += o.name() == name; });
        return n;
    }
};

TEST_F(TimeandSkyTest, HangsBeforeTheCameraCoveringItsView) {
    TimeandSky& s = sky(12);
    s.backgroundOrderInLayer = -10;
    frames(1);
    EXPECT_EQ(s.gameObject().parent(), cameraObject);
    // Ten units in front of a camera at z = -10 puts the sky at z = 0.
    EXPECT_EQ(s.transform().localPosition(), (vv::Vector3{0, 0, 10}));
    ASSERT_TRUE(s.texture);
    // One pixel wide is enough, since the colour changes with height alone; the sprite is
    // stretched across the view.
    EXPECT_EQ(s.texture->width(), 1);
    EXPECT_EQ(s.texture->height(), 32);
    EXPECT_EQ(s.resValue, 32);
    EXPECT_EQ(s.myRenderer->sortingOrder, -10);
    const vv::Bounds b = s.myRenderer->bounds();
    EXPECT_NEAR(b.size().x, 2 * 5 * 16.0f / 9, 1e-3f);
    EXPECT_NEAR(b.size().y, 10, 1e-3f);
    // Half the view's width, about 8.89, whereas the bounds above measure the whole 17.8.
    EXPECT_FLOAT_EQ(s.backgroundWidth, 5 * 16.0f / 9);
}

TEST_F(TimeandSkyTest, TheClockRunsAtItsRateBothWaysAndStartsOnTheDay) {
    TimeandSky& s = sky(23.5f);
    s.timeRate = 60;
    // 3600 frames are 60 s, and at rate 60 that is one hour: 23.5 wraps to 0.5. The run back
    // crosses midnight the other way.
    frames(60 * 60);
    EXPECT_NEAR(s.currentTime, 0.5f, 1e-4f);
    EXPECT_NEAR(s.currentTimeInSeconds, 1800, 0.01f);
    s.timeRate = -60;
    frames(60 * 60);
    EXPECT_NEAR(s.currentTime, 23.5f, 1e-4f);
    for (const auto& [start, expected] : {std::pair{30.0f, 6.0f}, std::pair{-2.0f, 22.0f}, std::pair{24.0f, 0.0f}}) {
        TimeandSky& other = sky(start);
        // With rate 0 the frame brings the starting hour onto the day without moving it, so 30
        // becomes 6 and -2 becomes 22.
        other.timeRate = 0;
        frames(1);
        EXPECT_FLOAT_EQ(other.currentTime, expected) << start;
    }
}

TEST_F(TimeandSkyTest, APausedSkyIsPaintedAgainWhenItsTimeIsChanged) {
    TimeandSky& s = sky(6);
    s.pauseTime = true;
    frames(2);
    const vv::Color32 dawnTop = s.texture->getPixel(0, 31);
    // Pausing stops the clock, not the painting: an hour written from outside must still reach the
    // seconds and the texture in the next frame.
    s.currentTime = 18;
    frames(1);
    EXPECT_FLOAT_EQ(s.currentTimeInSeconds, 18 * 3600);
    EXPECT_NE(s.texture->getPixel(0, 31), dawnTop);
    // At 18:00 the clock is exactly on the second shade, so the pixel is pure blue with no dawn
    // mixed in.
    EXPECT_EQ(s.texture->getPixel(0, 31), (vv::Color32{0, 0, 255, 255}));
    frames(60);
    EXPECT_FLOAT_EQ(s.currentTime, 18) << "paused";
}

TEST_F(TimeandSkyTest, ReFitsWhenTheViewChangesAndKeepsChildrenInPlace) {
    TimeandSky& s = sky(12);
    vv::GameObject& sun = engine.createObject("Sun", &s.gameObject());
    frames(1);
    // Placed after the first frame, when the sky already hangs on the camera and has its scale, so
    // the offset of (3, 2) is taken from its settled place.
    sun.transform().setPosition(s.transform().position() + vv::Vector3{3, 2, 0});
    // The size 0 follows 2.5 and is followed by 4, which shows that a bad view is skipped and that
    // fitting resumes afterwards.
    for (float size : {8.0f, 2.5f, 0.0f, 4.0f}) {
        camera->orthographicSize = size;
        frames(1);
        const float fitted = size > 0 ? size : 2.5f; // a view without area keeps the last good size
        EXPECT_FLOAT_EQ(s.backgroundHeight, fitted) << size;
        EXPECT_NEAR(s.myRenderer->bounds().size().y, 2 * fitted, 1e-3f);
        // The sun is a child of the sky, so each new scale would drag it along: going from a size
        // of 5 to 8 would turn the offset 3 into 4.8 unless the fit makes up for it.
        const vv::Vector3 offset = sun.transform().position() - s.transform().position();
        EXPECT_NEAR(offset.x, 3, 1e-4f) << size;
        EXPECT_NEAR(offset.y, 2, 1e-4f) << size;
    }
}

TEST_F(TimeandSkyTest, StarsFadeWithTheClockInAHolderWithTwoCopies) {
    TimeandSky& s = sky(22.25f);
    withStars(s);
    s.pauseTime = true;
    frames(2);
    ASSERT_TRUE(s.myStars.spawnedStars);
    EXPECT_EQ(s.myStars.startTimeInSeconds, 22 * 3600);
    EXPECT_EQ(s.myStars.endTimeInSeconds, 5 * 3600);
    EXPECT_EQ(s.myStars.fadeTimeInSeconds, 1800);
    // 22:15 is 15 minutes into a fade of 30, so the stars are at half strength.
    EXPECT_FLOAT_EQ(s.myStars.myMaterial->color.a, 0.5f);
    EXPECT_FLOAT_EQ(s.starsAlpha(), 0.5f);
    vv::GameObject* holder = engine.find("Starfield(Clone) Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->childCount(), 3u);
    auto* particles = s.myStars.spawnedStars->getComponent<vv::ParticleSystem>();
    EXPECT_EQ(particles->sortingOrder, -9);
    // The box that emits stars is 2.5 half views wide, about 22.2 against a view of 17.8. The
    // scroller gets the same width, so neighbouring copies meet without a gap or an overlap.
    EXPECT_FLOAT_EQ(particles->shape.scale.x, s.backgroundWidth * 2.5f);
    EXPECT_FLOAT_EQ(s.myStars.spawnedStars->getComponent<ParralaxObject>()->totalXSize, s.backgroundWidth * 2.5f);
    // Noon lies outside the window of 22:00 to 5:00. The clock is paused, yet the alpha must
    // follow the new hour.
    s.currentTime = 12;
    frames(1);
    EXPECT_FLOAT_EQ(s.myStars.myMaterial->color.a, 0);
    // Off and on again: the holder and its copies go, and one set comes back.
    for (int round = 0; round < 3; ++round) {
        // Repeated three times, so that anything left over from one round would add up and show in
        // the counts below.
        s.spawnStars = false;
        frames(1);
        EXPECT_EQ(holders("Starfield(Clone) Holder"), 0);
        EXPECT_EQ(holders("Starfield(Clone)"), 0);
        s.spawnStars = true;
        frames(2);
    }
    EXPECT_EQ(holders("Starfield(Clone) Holder"), 1);
    // The star field itself and its two copies; their names differ by the suffix the scroller
    // adds.
    EXPECT_EQ(holders("Starfield(Clone)") + holders("Starfield(Clone) [0]") + holders("Starfield(Clone) [2]"), 3);
}

TEST_F(TimeandSkyTest, MissingSceneValuesGiveALineEachAndNoCrash) {
    struct Case {
        const char* name;
        void (*set)(TimeandSky&, vv::Engine&);
        const char* line;
    };
    // The case without a camera has to stay last. It destroys the fixture's camera, which isn't
    // made again, so a case after it would run without one too.
    const Case cases[] = {
        {"no shades", [](TimeandSky& s, vv::Engine&) { s.backgroundShades.clear(); },
         "TimeandSky: no backgroundShades, so the sky stays clear"},
        {"no stars", [](TimeandSky& s, vv::Engine&) { s.spawnStars = true; },
         "TimeandSky: spawnStars is on without a starsTemplate, so there are no stars"},
        {"resolution", [](TimeandSky& s, vv::Engine&) { s.myRes = static_cast<SkyResolution>(100); },
         "Unknown Resolution value. Defaulted to 128"},
        {"no camera", [](TimeandSky&, vv::Engine& e) { e.destroyImmediate(*e.find("Main Camera")); },
         "TimeandSky: no main camera, so there is no sky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        TimeandSky& s = sky(3);
        // Applied before the first frame, so the component starts with the value already unusable.
        c.set(s, engine);
        frames(30);
        // Thirty frames and one line: a condition that lasts is reported once, not in each frame.
        EXPECT_EQ(log.count(c.line), 1);
        // The texture is tested first because a sky may have none, as without a camera. With no
        // shades it exists but is fully transparent.
        if (s.texture && s.backgroundShades.empty()) {
            EXPECT_EQ(s.texture->getPixel(0, 5).a, 0);
        }
        // An earlier sky left in the scene would also lose its camera in the last case and could
        // add its own line to the count.
        engine.destroyImmediate(s.gameObject());
    }
}

} // namespace
} // namespace velvane::scenery
