/*
 * Renders real frames off-screen and reads pixels back to check panels, sprites and text as they
 * reach the picture. The fixture adds a UI overlay, a camera and a canvas to the headless graphics
 * set-up, and each test then builds elements, calls frame() and samples the result. The canvas
 * takes the picture's own size as its reference, so at normal scale one canvas unit is one pixel.
 * Rows count from the bottom.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiOverlay.h"
#include "tests/support/HeadlessGl.h"

using namespace vv;

namespace {

// The UI drawn off-screen over a blue camera picture.
class UiOverlayTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        // A skip or failure in the base set-up does not leave this function by itself. Without the
        // check, the overlay would be built on a renderer that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        overlay = std::make_unique<UiOverlay>(engine, *render);
        camera();
        canvas = &ui::makeCanvas(engine.activeScene(), "Canvas", 0, {kWidth, kHeight});
    }

    void TearDown() override {
        // The overlay holds on to the base's engine and renderer, so it goes before they are torn
        // down. After a skipped set-up it is still null and reset() does nothing.
        overlay.reset();
        HeadlessGlTest::TearDown();
    }

    // Counts the pixels in the area whose red, green and blue each differ from the colour by less
    // than 8. Alpha is ignored, and the right and top edges are not included.
    static int countNear(const Texture2D& picture, Rect area, Color32 colour) {
        int n = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
                const Color32 p = picture.getPixel(x, y);
                if (std::abs(p.r - colour.r) < 8 && std::abs(p.g - colour.g) < 8 && std::abs(p.b - colour.b) < 8) ++n;
            }
        return n;
    }

    std::unique_ptr<UiOverlay> overlay;
    Canvas* canvas = nullptr;
};

TEST_F(UiOverlayTest, PanelsDrawOverThePictureAndScaleWithACapture) {
    Image& left = ui::makePanel(canvas->gameObject(), "Left", Color::red());
    // The inset of half the width leaves the panel on the left half, so the blue camera picture
    // shows on the right.
    left.rectTransform()->stretch(0, 0, kWidth / 2.0f, 0);
    auto picture = frame();
    EXPECT_EQ(picture->getPixel(kWidth / 4, kHeight / 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->getPixel(3 * kWidth / 4, kHeight / 2), (Color32{0, 0, 255, 255}));

    // In the doubled capture the panel's edge lies at x = kWidth. The samples sit four pixels to
    // either side, so a panel that kept its old size would fail the first.
    auto big = frame(2);
    ASSERT_EQ(big->width(), 2 * kWidth);
    EXPECT_EQ(big->getPixel(kWidth - 4, kHeight), (Color32{255, 0, 0, 255})) << "the UI scales with the capture";
    EXPECT_EQ(big->getPixel(kWidth + 4, kHeight), (Color32{0, 0, 255, 255}));
}

TEST_F(UiOverlayTest, SpritesShowTheirTextureTheRightWayUp) {
    auto texture = Texture2D::create(2, 2);
    texture->setPixel(0, 0, {255, 0, 0, 255}); // bottom row red
    texture->setPixel(1, 0, {255, 0, 0, 255});
    texture->setPixel(0, 1, {0, 255, 0, 255}); // top row green
    texture->setPixel(1, 1, {0, 255, 0, 255});
    // Point filtering keeps the red and green rows from blending, so exact colours can be
    // expected.
    texture->filterMode = FilterMode::Point;
    texture->apply();
    Image& image = ui::makePanel(canvas->gameObject(), "Picture", Color::white());
    image.sprite = Sprite::create(texture, {0, 0, 2, 2});
    auto picture = frame();
    EXPECT_EQ(picture->getPixel(kWidth / 2, kHeight / 4), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture->getPixel(kWidth / 2, 3 * kHeight / 4), (Color32{0, 255, 0, 255}));
}

TEST_F(UiOverlayTest, TextDrawsInEnglishAndRussianAndAMissingFontFallsBack) {
    ui::makePanel(canvas->gameObject(), "Back", Color::black());
    Text& english = ui::makeText(canvas->gameObject(), "En", "Hello", {{kWidth, 60}, {0, 40}});
    Text& russian = ui::makeText(canvas->gameObject(), "Ru", "Привет", {{kWidth, 60}, {0, -40}});
    english.color = russian.color = Color::white();
    english.fontSize = russian.fontSize = 40;
    russian.font = "/no/such/font.ttf";
    // Must exist before the first frame, because the missing font is reported during drawing.
    LogCapture capture;
    auto picture = frame();
    EXPECT_TRUE(capture.contains("UI font /no/such/font.ttf not found; using the default font"));
    // The bands match the two text boxes: each 60 high and 80 apart, as the offsets of 40 and -40
    // are, so neither counts the other's letters.
    const int englishInk = countNear(*picture, {0, 100, kWidth, 60}, {255, 255, 255, 255});
    const int russianInk = countNear(*picture, {0, 20, kWidth, 60}, {255, 255, 255, 255});
    EXPECT_GT(englishInk, 50);
    EXPECT_GT(russianInk, 50);
    frame();
    EXPECT_EQ(capture.count("/no/such/font.ttf"), 1) << "said once";
}

} // namespace
