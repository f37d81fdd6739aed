/*
 * Checks how groups come into being, merge, lose pieces and get baked, and what their queries
 * return. Links are made without moving pieces, or with chain(), which also aligns them. In
 * ConnectWithoutMoving() the socket it is called on belongs to the side that changes group, and
 * its last argument decides whether that piece comes alone (true) or with its whole group (false).
 */
#include "SnapFixture.h"

namespace velvane::snapping::test {
namespace {

class GroupTest : public SnapFixture {
protected:
    // Two groups of two: A1–A2 at the origin and B1–B2 above it.
    struct TwoPairs {
        SnapPiece &a1, &a2, &b1, &b2;
    };
    TwoPairs twoPairs() {
        // A2 and B2 start at the origin; chain() then brings them to (-2, 0, 0) and (-2, 10, 0).
        TwoPairs t{module("A1"), module("A2"), module("B1", {0, 10, 0}), module("B2")};
        chain(t.a1, t.a2);
        chain(t.b1, t.b2);
        return t;
    }
};

TEST_F(GroupTest, JoiningTwoLoosePiecesMakesAGroupAtTheirMean) {
    vv::GameObject& level = engine.createObject("Level");
    // Level is off the origin so that a group placed at its parent, and not at the mean of the
    // pieces, would show.
    level.transform().setPosition({0, 10, 0});
    SnapPiece& a = module("A", {4, 0, 0});
    a.gameObject().setParent(&level);
    SnapPiece& b = module("B", {-4, 0, 0});
    // Links the sockets as they stand, at x = -3 and x = 3, with no regard to the gap.
    ASSERT_TRUE(sock(b, "entry").ConnectWithoutMoving(sock(a, "exit"), true));
    SnapGroup* g = a.group();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gameObject().name(), "SnapGroup");
    // The new group goes under the parent of A, the piece being joined, not under that of B, which
    // has none.
    EXPECT_EQ(g->gameObject().parent(), &level);
    EXPECT_EQ(b.group(), g);
    // The mean of x = 4 and x = -4 in world space. Putting the group there must not shift the
    // pieces.
    EXPECT_TRUE(vv::approxEqual(g->transform().position(), {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(a.transform().position(), {4, 0, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-4, 0, 0}, 1e-5f));
}

TEST_F(GroupTest, JoiningByPieceLeavesTheNeighboursBehind) {
    auto [a1, a2, b1, b2] = twoPairs();
    SnapGroup* g1 = a1.group();
    ASSERT_TRUE(sock(a1, "entry").ConnectWithoutMoving(sock(b2, "exit"), true));
    EXPECT_EQ(a1.group(), b1.group());
    EXPECT_EQ(a2.group(), g1) << "still linked to A1, still in its old group";
    // So a link may run between two groups; code that walks links must not take it that both ends
    // share one.
    EXPECT_TRUE(sock(a2, "entry").isConnected());
}

TEST_F(GroupTest, MergingEmptiesAndDestroysTheMovingGroupUnlessItHoldsMore) {
    for (bool extra : {false, true}) {
        SCOPED_TRACE(extra ? "with a decoration" : "pieces only");
        auto [a1, a2, b1, b2] = twoPairs();
        SnapGroup* g1 = a1.group();
        // A Ref, because the object may be destroyed by the merge and g1 must not be used
        // afterwards.
        const vv::Ref<vv::GameObject> g1Object(&g1->gameObject());
        if (extra) engine.createObject("Decoration", &g1->gameObject());
        // With false, A2 follows A1, which leaves the old group without pieces. It is then
        // destroyed unless another child, here the decoration, still needs it.
        ASSERT_TRUE(sock(a1, "entry").ConnectWithoutMoving(sock(b2, "exit"), false));
        EXPECT_EQ(a2.group(), b1.group());
        EXPECT_EQ(b1.group()->pieces().size(), 4u);
        EXPECT_EQ(static_cast<bool>(g1Object), extra);
        // Clears both leftovers, so that the second round starts with an empty scene.
        engine.destroyImmediate(b1.group()->gameObject());
        if (g1Object) engine.destroyImmediate(*g1Object);
    }
}

TEST_F(GroupTest, TheOnlyLinkOfAPairParts) {
    SnapPiece& q = module("Q");
    SnapPiece& p = module("P");
    chain(q, p);
    SnapGroup* g = q.group();
    // P, on whose socket the call is made, leaves for the group's own parent. Q stays in a group
    // of one; parting a link does not dissolve it, unlike the ungrouping drag.
    sock(p, "entry").DisconnectWithoutMoving();
    EXPECT_EQ(p.group(), nullptr);
    EXPECT_EQ(p.gameObject().parent(), g->gameObject().parent());
    EXPECT_EQ(q.group(), g);
    EXPECT_EQ(g->pieces().size(), 1u);
}

TEST_F(GroupTest, CentringCountsEveryChild) {
    SnapPiece& a = module("A", {2, 0, 0});
    SnapPiece& b = module("B", {-2, 0, 0});
    SnapGroup& g = SnapGroup::Create(nullptr);
    a.MoveToGroup(&g);
    b.MoveToGroup(&g);
    vv::GameObject& marker = engine.createObject("Marker", &g.gameObject());
    marker.transform().setPosition({0, 6, 0});
    g.CentreOnChildren();
    // Three children count, the marker included: y is (0 + 0 + 6) / 3 = 2, and x cancels out. The
    // children keep their world positions.
    EXPECT_TRUE(vv::approxEqual(g.transform().position(), {0, 2, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(marker.transform().position(), {0, 6, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(a.transform().position(), {2, 0, 0}, 1e-5f));
}

TEST_F(GroupTest, QueriesRunOverThePiecesInOrder) {
    SnapGroup& empty = SnapGroup::Create(nullptr);
    // Moved off the origin to show that an empty group gives default bounds, not a point at its
    // own position.
    empty.transform().setPosition({5, 5, 5});
    EXPECT_EQ(empty.AggregatedBounds(), vv::Bounds{});
    EXPECT_EQ(empty.GetFirstUnconnectedSocket(), nullptr);

    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    SnapGroup& g = *a.group();
    EXPECT_EQ(g.CountTotalSockets(), 4);
    EXPECT_EQ(g.CountUnconnectedSockets(), 2);
    // The order is that of the pieces, then of their sockets: A's entry comes before B's exit.
    EXPECT_EQ(g.GetAllUnconnectedSockets(), (std::vector<SnapSocket*>{&sock(a, "entry"), &sock(b, "exit")}));
    EXPECT_EQ(g.GetFirstSocketNamed("exit"), &sock(a, "exit"));
    EXPECT_EQ(g.CongregatedBounds().size(), 2u);
    const vv::Bounds box = g.AggregatedBounds();
    // A spans x from -1 to 1 and B, centred at -2, from -3 to -1, so together they reach from -3
    // to 1.
    EXPECT_TRUE(vv::approxEqual(box.min(), {-3, -0.5f, -0.5f}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(box.max(), {1, 0.5f, 0.5f}, 1e-5f));
    g.DisconnectAllSockets();
    // Compared with the group's present sockets rather than with four, so it holds however many
    // pieces stay in the group.
    EXPECT_EQ(g.CountUnconnectedSockets(), static_cast<int>(g.sockets().size()));
}

TEST_F(GroupTest, BakingLeavesOnePieceWithoutSockets) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    vv::GameObject& g = a.group()->gameObject();
    // The objects are fetched first, because baking removes the SnapPiece components that a and b
    // refer to.
    vv::GameObject& ao = a.gameObject();
    vv::GameObject& bo = b.gameObject();
    a.group()->BakeIntoSinglePiece();
    EXPECT_EQ(g.getComponent<SnapGroup>(), nullptr);
    SnapPiece* baked = g.getComponent<SnapPiece>();
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->CountTotalSockets(), 0);
    EXPECT_EQ(ao.getComponent<SnapPiece>(), nullptr);
    EXPECT_EQ(bo.find("Sockets"), nullptr);
    EXPECT_EQ(ao.parent(), &g) << "the pieces' geometry stays in the baked piece";
    EXPECT_EQ(bo.parent(), &g);
}

} // namespace
} // namespace velvane::snapping::test
