// Scrolling layers: how far each follows the camera, the endless row of three copies as the
// camera travels both ways, and a layer that scrolls without copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenery/ParralaxObject.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Moves the camera and checks where scrolling layers end up. scroller() makes one layer 24 units
// wide, and a frame must run after each camera move before positions are read, because the layer
// follows in its update. With loop on, the layer becomes the middle of three under a holder that
// carries the scroll, while the copies are shifted to keep the view covered. With loop off, the
// object itself moves.
class ParralaxObjectTest : public SceneryTest {
protected:
    ParralaxObject& scroller(float parallax, bool loop, vv::Vector3 at = {0, -3, 0}) {
        vv::GameObject& o = engine.createObject("Layer");
        o.transform().setPosition(at);
        auto& p = o.addComponent<ParralaxObject>();
        p.parallaxAmount = parallax;
        p.loop = loop;
        p.totalXSize = 24;
        return p;
    }
    // Sorted from left to right, so the spacing checks hold in whatever order the array keeps the
    // copies.
    std::vector<float> copiesX(const ParralaxObject& p) {
        std::vector<float> xs;
        for (const auto& entry : p.parallaxArray) xs.push_back(entry->transform().position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST(PanelBounds, TheCameraMayTravelUntilTheViewNearsTheOuterCopies) {
    // The limit is the outer copy's position less half the view: 24 - 8.9 = 15.1, and the mirror
    // of it on the left.
    const PanelBounds centred = panelBounds(-24, 24, 8.9f, 24, false);
    EXPECT_FLOAT_EQ(centred.maxCamX, 24 - 8.9f);
    EXPECT_FLOAT_EQ(centred.minCamX, -24 + 8.9f);
    // With the origin on the left edge, the row's middle lies half a strip further right, so both
    // limits move by 12, to 27.1 and -3.1.
    const PanelBounds leftEdged = panelBounds(-24, 24, 8.9f, 24, true);
    EXPECT_FLOAT_EQ(leftEdged.maxCamX, 24 - 8.9f + 12);
    EXPECT_FLOAT_EQ(leftEdged.minCamX, -24 + 8.9f + 12);
}

TEST_F(ParralaxObjectTest, AShareOfOneKeepsTheLayerOnScreenAndZeroKeepsItInTheWorld) {
    ParralaxObject& still = scroller(1, true);
    frames(1);
    vv::GameObject& layer = still.gameObject();
    const float onScreen = layer.transform().position().x - cameraObject->transform().position().x;
    moveCamera(7.5f);
    frames(1);
    EXPECT_FLOAT_EQ(layer.transform().position().x - 7.5f, onScreen);
    still.parallaxAmount = 0;
    moveCamera(-3);
    frames(1);
    // The place follows from the camera's position and the current share. Adding up camera moves
    // instead would leave the layer at the 7.5 it had gained before.
    EXPECT_FLOAT_EQ(layer.transform().position().x, 0);
    EXPECT_FLOAT_EQ(layer.transform().position().y, -3);
}

TEST_F(ParralaxObjectTest, ThreeCopiesSideBySideCoverTheViewWhereverTheCameraGoes) {
    ParralaxObject& p = scroller(0.3f, true);
    frames(1);
    vv::GameObject* holder = engine.find("Layer Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->find("Layer [0]"), nullptr);
    EXPECT_NE(holder->find("Layer [2]"), nullptr);
    EXPECT_EQ(p.parallaxArray[1], &p.gameObject());
    EXPECT_EQ(copiesX(p), (std::vector<float>{-24, 0, 24}));
    const float halfView = camera->orthographicSize * camera->aspect();
    // The view is about 17.8 wide and the row 72, so these runs go well past what three fixed
    // copies could cover, in both directions.
    for (float x : {40.f, 160.f, 400.f, 90.f, -60.f, -500.f, 0.f}) {
        SCOPED_TRACE(x);
        for (int step = 1; step <= 20; ++step) {
            const float from = cameraObject->transform().position().x;
            // The start is read anew in each step, so the steps are shares of the distance still
            // left: from 0 to 40 the camera goes to 2, then 5.8, and step 20 lands on the target.
            moveCamera(from + (x - from) * static_cast<float>(step) / 20);
            frames(1);
        }
        frames(1);
        const auto xs = copiesX(p);
        // Copies are reused, never added, however far the camera goes.
        EXPECT_EQ(holder->childCount(), 3u);
        EXPECT_NEAR(xs[1] - xs[0], 24, 1e-3f);
        EXPECT_NEAR(xs[2] - xs[1], 24, 1e-3f);
        // Copies are centred on their x: the row spans xs[0] − 12 … xs[2] + 12.
        EXPECT_LE(xs[0] - 12, x - halfView);
        EXPECT_GE(xs[2] + 12, x + halfView);
        // Scroll is in the holder: with the camera at 400 it stands at 120.
        EXPECT_FLOAT_EQ(holder->transform().position().x, x * 0.3f);
    }
}

TEST_F(ParralaxObjectTest, WithoutLoopTheLayerItselfScrollsFromWhereItStood) {
    ParralaxObject& p = scroller(0.5f, false, {6, 2, 1});
    frames(1);
    moveCamera(10);
    frames(1);
    EXPECT_EQ(engine.find("Layer Holder"), nullptr);
    // The starting x of 6 is kept and half of the camera's 10 is added.
    EXPECT_FLOAT_EQ(p.transform().position().x, 6 + 5);
    EXPECT_FLOAT_EQ(p.transform().position().y, 2);
}

} // namespace
} // namespace velvane::scenery
