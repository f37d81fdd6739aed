/*
 * Checks the faults checkSocketGraph() finds between sockets and the coloured lines sceneLines()
 * draws for them. Two kinds are covered: linked sockets that no longer meet, in magenta, and free
 * sockets that meet and could link but have not, in yellow. The tests shift poses, links and
 * joints step by step, each step building on the last.
 */
#include "snapping/SnapGraphCheck.h"
#include "snapping/SnapGizmos.h"
#include "tests/snapping/SnapFixture.h"

namespace velvane::snapping::test {
namespace {

using GraphCheckTest = SnapFixture;

// Uses the colour type's own equality rather than comparing red, green and blue one by one.
size_t countColoured(const std::vector<GizmoLine>& lines, vv::Color colour) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const GizmoLine& l) { return l.colour == colour; }));
}

TEST_F(GraphCheckTest, ASnappedChainIsClean) {
    SnapPiece& a = module("A");
    // Odd starting poses, so that a clean result depends on chain() having aligned the sockets.
    SnapPiece& b = module("B", {5, 3, 0}, vv::Quaternion::euler(0, 30, 0));
    SnapPiece& c = module("C", {-7, 0, 2});
    chain(a, b);
    chain(b, c);
    EXPECT_TRUE(checkSocketGraph(engine).empty());
}

TEST_F(GraphCheckTest, ALinkPulledApartIsReportedOnceAndDrawn) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    // Within the tolerance SnapTo aligns to, then beyond it.
    for (auto [shift, faults] : {std::pair{0.005f, 0u}, std::pair{0.02f, 1u}}) {
        b.transform().setPosition(b.transform().position() + vv::Vector3{0, shift, 0});
        const std::vector<GraphFault> found = checkSocketGraph(engine);
        ASSERT_EQ(found.size(), faults) << shift;
        if (faults == 0) continue;
        EXPECT_EQ(found[0].kind, GraphFault::Kind::LinkApart);
        EXPECT_EQ(found[0].a, &sock(a, "exit")) << "from the piece met first";
        EXPECT_EQ(found[0].b, &sock(b, "entry"));
        EXPECT_NE(found[0].text.find("linked sockets apart"), std::string::npos);
    }
    const std::vector<GizmoLine> lines = SnapGizmos::sceneLines(engine);
    EXPECT_EQ(countColoured(lines, vv::Color::magenta()), 2u * 12 + 1) << "a box on each end and the line between";

    // Closes the gap first, so that the one-degree turn is the single thing left to report.
    sock(b, "entry").transform().setPosition(sock(a, "exit").attachPoint());
    sock(b, "entry").transform().setRotation(sock(b, "entry").transform().rotation() * vv::Quaternion::euler(0, 0, 1));
    EXPECT_EQ(checkSocketGraph(engine).size(), 1u) << "met but turned a degree about the out axis";
}

TEST_F(GraphCheckTest, FreeSocketsThatMeetUnlinkedAreReportedWhenTheyCouldLink) {
    SnapPiece& a = module("A");
    // At x = -2 B's entry lies exactly on A's exit, yet nothing has linked them.
    SnapPiece& b = module("B", {-2, 0, 0});
    std::vector<GraphFault> found = checkSocketGraph(engine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, GraphFault::Kind::MeetUnlinked);
    EXPECT_EQ(found[0].a, &sock(a, "exit"));
    EXPECT_EQ(found[0].b, &sock(b, "entry"));
    // Two boxes of 12 lines and no line between them, unlike a link pulled apart.
    EXPECT_EQ(countColoured(SnapGizmos::sceneLines(engine), vv::Color::yellow()), 2u * 12);

    // Another joint kind that refuses: they meet but could never link.
    sock(b, "entry").sharedJoint = std::make_shared<SelfMatchingJoint>();
    EXPECT_TRUE(checkSocketGraph(engine).empty());
    // The shared joint goes back before linking, because both sides must accept each other.
    sock(b, "entry").sharedJoint = track;
    ASSERT_TRUE(sock(b, "entry").ConnectWithoutMoving(sock(a, "exit"), true));
    EXPECT_TRUE(checkSocketGraph(engine).empty()) << "linked where they meet";
}

} // namespace
} // namespace velvane::snapping::test
