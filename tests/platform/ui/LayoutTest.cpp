/*
 * Checks where UI elements land on the screen, in which order they are drawn and which canvases an
 * engine's thread sees. The parameterised test runs one table of anchors, pivots, sizes and scales
 * through screenRect(), and the single tests cover canvas scaling, position offsets, clipping and
 * aspect. Expected values are worked out by hand from a 1280x720 reference canvas with y pointing
 * up. The drawing test needs no graphics device, as it replaces the real draw list with one that
 * records the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UiTree.h"

using namespace vv;
using namespace vv::testing;

namespace {

// One row of the table. The anchors and the pivot are fractions, of the parent and of the element
// in turn; sizeDelta and anchoredPosition are canvas units. Where the anchors are apart, sizeDelta
// is added to the stretch between them: 400 - 20 = 380 wide in StretchedWithInsets.
struct LayoutCase {
    const char* name;
    Vector2 screen;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector3 parentScale;
    Rect expected; // pixels from the bottom-left
};

// Joins the fixture's engine and canvas with the table's parameter, so every row starts from a
// fresh canvas.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// A 400x200 panel centred on the canvas holds the element under test.
TEST_P(RectLayoutTest, ScreenRectFollowsAnchorsPivotSizeAndScales) {
    const LayoutCase& c = GetParam();
    // The canvas already exists when the size changes, so its scale has to follow the current
    // screen. At 2560x1440 it is 2: the panel becomes 800x400 with its corner at (880, 520), and a
    // 100x50 element covers 200x100 pixels.
    Screen::setSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    GameObject& panel = ui::makeImage(canvas.gameObject(), "Panel", Color::gray(), {{400, 200}}).gameObject();
    panel.transform().setLocalScale(c.parentScale);
    GameObject& element = engine.createObject("Element", &panel);
    RectTransform& rt = element.addComponent<RectTransform>();
    // TopRightCornerPivot as an example: both anchors sit on the panel's corner (840, 460), the
    // offset moves the pivot to (830, 440), and as the pivot is the element's own top right,
    // taking off 100x50 leaves (730, 390).
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.anchoredPosition = c.anchoredPosition;
    const Rect r = rt.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
}

// The panel spans x 440..840, y 260..460 on a 1280x720 screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredFixedSize", {1280, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {},
                   {1, 1, 1}, {590, 335, 100, 50}},
        LayoutCase{"BottomLeftCornerPivot", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
                   {1, 1, 1}, {450, 280, 100, 50}},
        LayoutCase{"TopRightCornerPivot", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
                   {1, 1, 1}, {730, 390, 100, 50}},
        LayoutCase{"StretchedWithInsets", {1280, 720}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {},
                   {1, 1, 1}, {450, 280, 380, 160}},
        LayoutCase{"HorizontalStretchOnly", {1280, 720}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {},
                   {1, 1, 1}, {440, 430, 400, 30}},
        LayoutCase{"ParentScaledAboutItsCentre", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {},
                   {0.5f, 0.5f, 1}, {540, 310, 50, 25}},
        LayoutCase{"CanvasScalesWithTheScreen", {2560, 1440}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {},
                   {1, 1, 1}, {880, 520, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, CanvasScaleBlendsWidthAndHeightRatios) {
    canvas.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas.pixelScale({2560, 720}), 2.0f);
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas.pixelScale({2560, 720}), 1.0f);
    canvas.matchWidthOrHeight = 0.5f;
    // The width ratio is 2560 / 1280 = 2 and the height ratio 720 / 720 = 1. Halfway is their
    // geometric mean, about 1.414, and not the plain average of 1.5.
    EXPECT_NEAR(canvas.pixelScale({2560, 720}), std::sqrt(2.0f), 1e-5);
    // In this mode the screen size and the match value no longer count, and the factor is used as
    // it stands.
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 3;
    EXPECT_FLOAT_EQ(canvas.pixelScale({2560, 720}), 3.0f);
}

TEST_F(UiFixture, TransformPositionOffsetsAnElementLikeAClipWould) {
    Image& image = ui::makeImage(canvas.gameObject(), "Moving", Color::red(), {{100, 100}});
    // The offset adds to the place the anchors give: 640 + 30 = 670, and 360 - 40 = 320, which is
    // lower on the screen.
    image.transform().setLocalPosition({30, -40, 0});
    EXPECT_EQ(image.rectTransform()->screenCenter(), (Vector2{670, 320}));
}

TEST_F(UiFixture, DrawingFollowsTheHierarchyAndCanvasOrder) {
    // Made before Back but with the higher order, so it must be drawn last. Every image has a
    // colour of its own, which lets the recorded colours stand for the elements.
    Canvas& front = ui::makeCanvas(engine.activeScene(), "Front", 5);
    Canvas& back = ui::makeCanvas(engine.activeScene(), "Back", -1);
    ui::makeImage(front.gameObject(), "F", Color::blue(), {{10, 10}});
    ui::makeImage(back.gameObject(), "B", Color::green(), {{10, 10}});
    Image& parent = ui::makeImage(canvas.gameObject(), "P", Color::red(), {{100, 100}});
    GameObject& viewport = ui::makePanel(parent.gameObject(), "Clip", Color::white()).gameObject();
    // The mask clips the children and not the panel it sits on, so white comes before "clip". The
    // matching "unclip" must come before Q, or Q would be cut off too.
    viewport.addComponent<RectMask>();
    ui::makeImage(viewport, "C1", Color::yellow(), {{10, 10}});
    ui::makeImage(viewport, "C2", Color::cyan(), {{10, 10}});
    ui::makeImage(canvas.gameObject(), "Hidden", Color::black(), {{10, 10}}).gameObject().setActive(false);
    ui::makeImage(canvas.gameObject(), "Q", Color::magenta(), {{10, 10}});

    RecordingDrawList list;
    ui::drawAll(engine, list, ui::screenSize());
    std::vector<std::string> order;
    for (const auto& call : list.calls) {
        if (call.kind != "rect") {
            order.push_back(call.kind);
            continue;
        }
        order.push_back(toString(call.color));
    }
    const std::vector<std::string> expected = {
        toString(Color::green()), toString(Color::red()), toString(Color::white()), "clip",
        toString(Color::yellow()), toString(Color::cyan()), "unclip", toString(Color::magenta()),
        toString(Color::blue())};
    EXPECT_EQ(order, expected);
}

TEST_F(UiFixture, PreservedAspectFitsTheSpriteInsideItsRectangle) {
    Image& image = ui::makeImage(canvas.gameObject(), "Picture", Color::white(), {{200, 100}});
    // The sprite is 50x100, so the height limits the scale to 100 / 100 = 1, though the width
    // would allow 4. The spare 150 units are split evenly, which gives x 75. Only the sprite's
    // size counts here, so it needs no texture.
    image.sprite = Sprite::create(nullptr, {0, 0, 50, 100});
    image.preserveAspect = true;
    const Rect fitted = image.pictureRect({0, 0, 200, 100});
    EXPECT_EQ(fitted, (Rect{75, 0, 50, 100}));
    image.preserveAspect = false;
    EXPECT_EQ(image.pictureRect({0, 0, 200, 100}), (Rect{0, 0, 200, 100}));
}

// Engines on other threads keep canvases of their own: one engine's canvases coming and going
// never touches another's list.
TEST_F(UiFixture, EachThreadsEngineListsOnlyItsOwnCanvases) {
    // Filled on the other thread and read after join(), so the two never touch it at once. A count
    // of 3 and not 4 shows that the fixture's canvas is not seen over there.
    std::vector<size_t> counts;
    std::thread([&counts] {
        Engine other;
        for (int i = 0; i < 3; ++i) ui::makeCanvas(other.activeScene(), "Other" + std::to_string(i));
        counts.push_back(Canvas::enabledCanvases().size());
    }).join();
    EXPECT_EQ(counts, std::vector<size_t>{3});
    ASSERT_EQ(Canvas::enabledCanvases().size(), 1u);
    EXPECT_EQ(Canvas::enabledCanvases()[0], &canvas);
}

} // namespace
