/*
 * Checks the lines drawn for sockets, groups and a running drag by counting them, by colour in the
 * scene tests. SnapGizmos yields plain lists of lines, while JoineryGizmos turns them into child
 * objects with a LineRenderer, so the last test reads colours from those children. A socket drawn
 * as a box with an arrow makes 12 + 5 = 17 lines, a red frame 4.
 */
#include <algorithm>
#include <cmath>

#include "PointerFixture.h"
#include "platform/render/LineRenderer.h"
#include "snapping/DragDropAction3D.h"
#include "snapping/JoineryGizmos.h"
#include "snapping/SnapGizmos.h"

namespace velvane::snapping::test {
namespace {

class GizmoTest : public PointerFixture {
protected:
    // Compares red, green and blue and leaves alpha out, so a line drawn with another opacity
    // still counts.
    static size_t countColoured(const std::vector<GizmoLine>& lines, vv::Color colour) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const GizmoLine& l) {
            return l.colour.r == colour.r && l.colour.g == colour.g && l.colour.b == colour.b;
        }));
    }
};

TEST_F(GizmoTest, ABoxHasTwelveEdgesOfItsSizeAndAnArrowFourHeadLines) {
    std::vector<GizmoLine> lines;
    SnapGizmos::wireBox(lines, {1, 2, 3}, vv::Quaternion::angleAxis(90, vv::Vector3::up()), {2, 2, 0.2f}, vv::Color::green());
    ASSERT_EQ(lines.size(), 12u);
    int thin = 0;
    for (const GizmoLine& l : lines) {
        const float length = vv::distance(l.from, l.to);
        EXPECT_TRUE(std::fabs(length - 2) < 1e-5f || std::fabs(length - 0.2f) < 1e-5f) << length;
        // Adds one for each short edge. A box has four edges along each axis, so four of 0.2 and
        // eight of 2 are expected.
        thin += std::fabs(length - 0.2f) < 1e-5f;
        // Turned a quarter about y: the thin side runs along x.
        if (std::fabs(length - 0.2f) < 1e-5f) {
            EXPECT_NEAR(std::fabs(l.to.x - l.from.x), 0.2f, 1e-5f);
        }
    }
    EXPECT_EQ(thin, 4);
    lines.clear();
    SnapGizmos::arrow(lines, {}, {}, 2, vv::Color::white());
    ASSERT_EQ(lines.size(), 5u);
    // The first line is the shaft along z. For length 2, the first head line ends 0.5 to the side
    // and 0.4 behind the tip.
    EXPECT_EQ(lines[0].to, (vv::Vector3{0, 0, 2}));
    EXPECT_EQ(lines[1].to, (vv::Vector3{0.5f, 0, 1.6f}));
}

TEST_F(GizmoTest, FreeSocketsAreBoxedAndGroupsFrameTheirs) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    const vv::Color colour = sock(a, "entry").editor_GizmoColour;
    // Loose: both sockets of each piece as boxes with arrows (12 + 5 lines each).
    EXPECT_EQ(countColoured(SnapGizmos::sceneLines(engine), colour), 4u * 17);
    chain(a, b);
    // Grouped with connections shown always: the two linked sockets as boxes, the two free
    // ones as red frames.
    std::vector<GizmoLine> lines = SnapGizmos::sceneLines(engine);
    EXPECT_EQ(countColoured(lines, colour), 2u * 17);
    EXPECT_EQ(countColoured(lines, vv::Color::red()), 2u * 4);
    a.group()->editorShowConnections = ShowConnectedSocketsMode::Never;
    lines = SnapGizmos::sceneLines(engine);
    // The count matches the one above but for other sockets: there the linked pair was boxed, here
    // the free pair is.
    EXPECT_EQ(countColoured(lines, colour), 2u * 17) << "free ones boxed, linked ones not";
    EXPECT_EQ(countColoured(lines, vv::Color::red()), 2u * 4);
}

TEST_F(GizmoTest, TheGizmoViewDrawsTheSceneAndTheDragsLines) {
    // A matters as the partner for the nearest pair and for its own socket lines.
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 9, 0});
    vv::GameObject& view = engine.createObject("Gizmos");
    view.addComponent<JoineryGizmos>();
    engine.runFrames(1);
    // One child for each line: four free sockets at 17 lines.
    EXPECT_EQ(view.childCount(), 4u * 17);
    DragDropAction3D drag(see, DragDropSnapMode::METERS_3D, 2, false);
    pointAt({0, 9, 0});
    drag.StartDrag(b.gameObject(), nullptr);
    // Brings B's entry to (-1, 5, 0), 5 m from A's exit and beyond this drag's limit of 2, so the
    // pair is drawn but does not snap.
    pointAt({-2, 5, 0});
    drag.UpdateDrag();
    engine.runFrames(1);
    size_t cyan = 0;
    size_t green = 0;
    for (const vv::GameObject* line : view.children()) {
        // The view may hold inactive line objects, and those show nothing.
        if (!line->activeSelf()) continue;
        const vv::Color c = line->getComponent<vv::LineRenderer>()->startColor;
        cyan += c.r == 0 && c.g == 1 && c.b == 1;
        green += c.r == 0 && c.g == 0.7f && c.b == 0;
    }
    EXPECT_EQ(cyan, 1u) << "the pointer's line";
    EXPECT_EQ(green, 1u) << "the nearest pair, too far to snap";
    drag.TriggerDrop();
    engine.destroyImmediate(view);
    // Recording has to be off once the view is destroyed.
    EXPECT_FALSE(SnapGizmos::recording);
    (void)a;
}

} // namespace
} // namespace velvane::snapping::test
