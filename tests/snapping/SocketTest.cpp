/*
 * Checks how sockets join pieces: SnapTo moves a piece or its whole group until two sockets meet
 * and can then link them, while ConnectWithoutMoving only links. The tests place modules, whose
 * entry lies at local x = 1 and exit at x = -1, join some with chain, act on one socket, and then
 * check the link and the pose separately, because either can hold without the other. Refusals are
 * also checked by counting exact log messages. Further tests cover joint compatibility, group
 * relations, text forms and attach points.
 */
#include <cmath>
#include <limits>

#include "SnapFixture.h"

namespace velvane::snapping::test {
namespace {

class SocketTest : public SnapFixture {};

TEST_F(SocketTest, SnapToMovesOnlyBeyondTheAlignmentTolerances) {
    struct Case {
        float offset;  // of the moving socket from the target, along x
        float degrees; // turn of the moving piece about y
        bool moves;
    };
    const Case cases[] = {{0, 0, false},     {0.01f, 0, false}, {0.011f, 0, true},
                          {0, 0.099f, false}, {0, 0.11f, true},  {3, 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " m, " << c.degrees << " deg");
        SnapPiece& a = module("A", {1, 0, 0});
        // b's entry (its +x end) sits at a's exit (x = 0) plus the offset, turned about the entry.
        const vv::Quaternion turn = vv::Quaternion::angleAxis(c.degrees, vv::Vector3::up());
        SnapPiece& b = module("B", vv::Vector3{c.offset, 0, 0} + turn * vv::Vector3{-1, 0, 0}, turn);
        const vv::Vector3 before = b.transform().position();
        EXPECT_TRUE(sock(b, "entry").SnapTo(sock(a, "exit"), true, true));
        // These thresholds sit far below the smallest correction expected, 0.011 m or 0.11
        // degrees, so they filter out rounding only.
        const bool moved = vv::distance(b.transform().position(), before) > 1e-4f ||
                           vv::angle(b.transform().rotation(), turn) > 0.01f;
        EXPECT_EQ(moved, c.moves);
        EXPECT_TRUE(linked(sock(b, "entry"), sock(a, "exit")));
        // Within the tolerances the small gap is left in place, so the sockets are required to
        // meet only where a move was due.
        EXPECT_TRUE(!c.moves || meet(sock(b, "entry"), sock(a, "exit")));
        // The link put both pieces into one group, so destroying it clears the scene at once and
        // the next case can reuse the same names and places.
        engine.destroyImmediate(b.group()->gameObject());
    }
}

TEST_F(SocketTest, SnapToMovesTheWholeGroupAboutThePiece) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    // Turned by 90 degrees, the target has its exit at (10, 4, 0) facing down. The piece a
    // therefore ends at (10, 3, 0), and b, two metres behind it, at (10, 1, 0).
    SnapPiece& target = module("T", {10, 5, 0}, vv::Quaternion::angleAxis(90, vv::Vector3::forward()));
    // Taken before the snap, as the pose of b relative to a is what a rigid move of the group has
    // to preserve.
    const vv::Vector3 bInA = a.transform().inverseTransformPoint(b.transform().position());
    SnapGroup* g = a.group();
    ASSERT_TRUE(sock(a, "entry").SnapTo(sock(target, "exit"), false, true));
    EXPECT_TRUE(meet(sock(a, "entry"), sock(target, "exit")));
    EXPECT_TRUE(vv::approxEqual(a.transform().inverseTransformPoint(b.transform().position()), bInA, 1e-4f));
    EXPECT_TRUE(vv::approxEqual(g->transform().position(), a.transform().position(), 1e-5f));
    EXPECT_EQ(target.transform().position(), (vv::Vector3{10, 5, 0}));
    // With false as its second argument SnapTo moves the pieces and returns true, but makes no
    // link.
    EXPECT_FALSE(sock(a, "entry").isConnected());
}

TEST_F(SocketTest, SnapToUnderATurnedParentTurnsInTheWorld) {
    vv::GameObject& level = engine.createObject("Level");
    // The parent's turn makes local and world rotation differ; a world turn applied as a local one
    // would leave the sockets apart.
    level.transform().setRotation(vv::Quaternion::angleAxis(30, vv::Vector3::forward()));
    SnapPiece& a = module("A");
    SnapPiece& b = piece("B", {5, 5, 0}, {}, &level);
    socket(b, "entry", {1, 0, 0}, vv::Vector3::right());
    ASSERT_TRUE(sock(b, "entry").SnapTo(sock(a, "exit"), true, true));
    EXPECT_TRUE(meet(sock(b, "entry"), sock(a, "exit")));
}

// Moving the whole group would carry the target along and never close the gap, so c has to leave b
// first. The chain stands at x = 0, -2 and -4; c's exit goes to a's entry at x = 1, which puts c
// at x = 2 while b stays at -2.
TEST_F(SocketTest, SnapToWithinItsGroupTearsThePieceOutFirst) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    SnapPiece& c = module("C");
    chain(a, b);
    chain(b, c);
    ASSERT_EQ(a.group(), c.group());
    ASSERT_TRUE(sock(c, "exit").SnapTo(sock(a, "entry"), true, true));
    EXPECT_FALSE(sock(b, "exit").isConnected());
    EXPECT_TRUE(linked(sock(c, "exit"), sock(a, "entry")));
    EXPECT_TRUE(meet(sock(c, "exit"), sock(a, "entry")));
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-2, 0, 0}, 1e-5f));
}

TEST_F(SocketTest, TwoPiecesKeepOnlyTheirNewestSocketPair) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    // Links the opposite ends of the same two pieces. The sockets lie four metres apart, at x = -3
    // and x = 1, so only the link is checked and not whether they meet.
    ASSERT_TRUE(sock(b, "exit").ConnectWithoutMoving(sock(a, "entry"), true));
    EXPECT_FALSE(sock(a, "exit").isConnected());
    EXPECT_FALSE(sock(b, "entry").isConnected());
    EXPECT_TRUE(linked(sock(b, "exit"), sock(a, "entry")));
    EXPECT_EQ(a.group(), b.group());
}

TEST_F(SocketTest, ADestroyedPartnerReadsAsFreeAndANewLinkNeedsNoDisconnect) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    SnapPiece& c = module("C", {0, 10, 0});
    chain(a, b);
    // Destroyed at once, without a disconnect, so b's entry gets no explicit call to drop its
    // partner.
    engine.destroyImmediate(a.gameObject());
    EXPECT_FALSE(sock(b, "entry").isConnected());
    ASSERT_TRUE(sock(b, "entry").SnapTo(sock(c, "exit"), true, true));
    EXPECT_TRUE(linked(sock(b, "entry"), sock(c, "exit")));
}

TEST_F(SocketTest, OnlyTheMovingSocketNeedsAJointAndARefusalReportsFalse) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 4, 0});
    // A target without a joint is accepted here; the second half shows that the moving socket does
    // need one.
    sock(a, "exit").sharedJoint = nullptr;
    ASSERT_TRUE(sock(b, "entry").SnapTo(sock(a, "exit"), true, true));
    EXPECT_TRUE(linked(sock(b, "entry"), sock(a, "exit")));

    SnapPiece& c = module("C", {0, 8, 0});
    sock(c, "entry").sharedJoint = nullptr;
    EXPECT_FALSE(sock(c, "entry").SnapTo(sock(b, "exit"), true, true));
    EXPECT_FALSE(sock(c, "entry").isConnected());
    EXPECT_EQ(logs.count("Joinery: attempted to connect two SnapSockets, at least one of which has no SnapJoint; "
                         "Socket missing SnapJoint = Sock[C.entry]: outDirection=(0.0, 0.0, 1.0), isConnected=False]"),
              1);
    // The joint is tested only after the move, so a false result from SnapTo does not prove that
    // the piece stayed where it was.
    EXPECT_TRUE(meet(sock(c, "entry"), sock(b, "exit"))) << "it moved, only the link was refused";
}

TEST_F(SocketTest, ASocketNeverLinksToItsOwnPiece) {
    SnapPiece& a = module("A");
    EXPECT_FALSE(sock(a, "entry").ConnectWithoutMoving(sock(a, "exit"), true));
    EXPECT_FALSE(sock(a, "entry").isConnected());
    // The refusal comes before any group is made, so a lone piece stays without one.
    EXPECT_EQ(a.group(), nullptr);
}

TEST_F(SocketTest, UnusableGeometryRefusesTheSnapAndMovesNothing) {
    // Being constexpr, these can be used inside the lambdas without a capture; a capture would
    // stop the lambdas from converting to the plain function pointers in Case.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*spoil)(SnapPiece& moving, SnapPiece& stationary);
        const char* reason;
    };
    // Each entry spoils one side only and names the reason expected in the log. A single zero
    // axis, as in (1, 0, 1), already counts as scaled to zero.
    const Case cases[] = {
        {"moving piece at NaN", [](SnapPiece& m, SnapPiece&) { m.transform().setPosition({nan, 0, 0}); },
         "\"entry\" has a non-finite pose"},
        {"target socket turned by infinity",
         [](SnapPiece&, SnapPiece& s) { sock(s, "exit").transform().setLocalRotation({inf, 0, 0, 1}); },
         "\"exit\" has a non-finite pose"},
        {"moving piece scaled to zero", [](SnapPiece& m, SnapPiece&) { m.transform().setLocalScale({1, 0, 1}); },
         "piece \"M\" is scaled to zero"},
        {"target piece scaled to zero", [](SnapPiece&, SnapPiece& s) { s.transform().setLocalScale({0, 0, 0}); },
         "piece \"S\" is scaled to zero"},
        {"moving piece's group at infinity",
         [](SnapPiece& m, SnapPiece&) {
             // The group is sent to infinity after the piece has joined it, so the piece's own
             // local position stays finite and only its world pose is unusable.
             SnapGroup& g = SnapGroup::Create(nullptr);
             m.MoveToGroup(&g);
             g.transform().setLocalPosition({0, inf, 0});
         },
         "\"entry\" has a non-finite pose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnapPiece& s = module("S");
        SnapPiece& m = module("M", {3, 4, 0});
        c.spoil(m, s);
        // Local position is compared because it stays finite in the case where the group stands at
        // infinity.
        const vv::Vector3 before = m.transform().localPosition();
        // Several cases share a reason, such as the non-finite entry, so older messages would
        // spoil the count of one.
        logs.clear();
        EXPECT_FALSE(sock(m, "entry").SnapTo(sock(s, "exit"), true, true));
        EXPECT_EQ(logs.count(std::string("Joinery: SnapTo refused, nothing moved: ") + c.reason), 1);
        const vv::Vector3 after = m.transform().localPosition();
        // NaN never equals itself, so a piece that began at NaN counts as unmoved when x is still
        // NaN.
        EXPECT_TRUE(after == before || (std::isnan(after.x) && std::isnan(before.x)));
        EXPECT_FALSE(sock(m, "entry").ConnectWithoutMoving(sock(s, "exit"), true)) << "nor links where it stands";
        EXPECT_EQ(logs.count(std::string("Joinery: connection refused: ") + c.reason), 1);
        EXPECT_FALSE(sock(m, "entry").isConnected());
        EXPECT_FALSE(sock(s, "exit").isConnected());
        engine.destroyImmediate(s.gameObject());
        // In the last case the piece sits under a group, which has to go with it; otherwise the
        // piece is destroyed by itself.
        engine.destroyImmediate(m.gameObject().parent() ? *m.gameObject().parent() : m.gameObject());
    }
}

TEST_F(SocketTest, CompatibilityAsksBothJointAssets) {
    const auto base1 = std::make_shared<SnapJoint>();
    const auto base2 = std::make_shared<SnapJoint>();
    const auto self1 = std::make_shared<SelfMatchingJoint>();
    const auto self2 = std::make_shared<SelfMatchingJoint>();
    const auto any = std::make_shared<UniversalJoint>();
    // The field both is the answer when each joint must accept the other, either when one
    // acceptance is enough. For base1 with any, the base joint refuses and the universal one
    // accepts, giving false and true.
    struct Case {
        std::shared_ptr<SnapJoint> a, b;
        bool both, either;
    };
    // Self-matching joints accept only the very same asset, so self1 with self2 fails although the
    // type is equal, while two different base joints do match.
    const Case cases[] = {
        {self1, self1, true, true}, {self1, self2, false, false}, {base1, base2, true, true},
        {base1, any, false, true},  {self1, any, false, true},    {any, any, true, true},
        {base1, self1, false, false},
    };
    SnapPiece& pa = piece("A");
    SnapPiece& pb = piece("B");
    SnapSocket& a = socket(pa, "a", {}, vv::Vector3::forward());
    SnapSocket& b = socket(pb, "b", {}, vv::Vector3::back());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a->ToString() + " with " + c.b->ToString());
        a.sharedJoint = c.a;
        b.sharedJoint = c.b;
        EXPECT_EQ(a.CanConnectWith(b, true), c.both);
        // Asked from the other side too, since a rule that needs both joints must not depend on
        // which socket asks.
        EXPECT_EQ(b.CanConnectWith(a, true), c.both);
        EXPECT_EQ(a.CanConnectTo(b), c.either);
    }
    // A missing joint yields false and one log message, in which the text for that joint is empty.
    b.sharedJoint = nullptr;
    a.sharedJoint = self1;
    EXPECT_FALSE(a.CanConnectTo(b));
    EXPECT_EQ(logs.count("Trying to connect sockets where at least one has NO JOINT set (this socket's joint = "
                         "SelfMatchingJoint, target socket's joint = )"),
              1);
}

TEST_F(SocketTest, GroupRelationsOfSockets) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {5, 0, 0});
    // The two queries differ for ungrouped pieces: InSameGroup compares the absent groups as
    // equal, while IsGroupedWith does not count a shared place at the root as a group.
    EXPECT_TRUE(sock(a, "entry").InSameGroup(sock(b, "entry"))) << "two pieces without a group";
    EXPECT_FALSE(sock(a, "entry").IsGroupedWith(sock(b, "entry"))) << "both at the root";
    SnapPiece& c = module("C", {9, 0, 0});
    chain(a, c);
    EXPECT_FALSE(sock(a, "entry").InSameGroup(sock(b, "entry")));
    EXPECT_TRUE(sock(a, "entry").InSameGroup(sock(c, "entry")));
    EXPECT_TRUE(sock(a, "entry").IsGroupedWith(sock(c, "exit")));
}

TEST_F(SocketTest, TextForms) {
    vv::GameObject& lonely = engine.createObject("Lonely");
    SnapSocket& free = lonely.addComponent<SnapSocket>();
    // A socket without a piece prints its object's name alone and leaves out the connection state.
    EXPECT_EQ(free.ToString(), "Sock[   Lonely]: outDirection=(0.0, 0.0, 1.0)]");
    SnapPiece& a = module("A");
    // The printed direction is in the socket's own frame, so it reads (0, 0, 1) although this exit
    // faces -x in the world, as the inward direction of +x below shows.
    EXPECT_EQ(sock(a, "exit").ToString(), "Sock[A.exit]: outDirection=(0.0, 0.0, 1.0), isConnected=False]");
    EXPECT_TRUE(vv::approxEqual(sock(a, "exit").CalculateInQuaternion() * vv::Vector3::forward(), vv::Vector3::right(), 1e-6f));
}

TEST_F(SocketTest, MovingAnAttachPointCarriesTheGraphUnlessMultiplyLinked) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    // With a single link, the neighbour gives way: b stays at x = -2, its entry goes to (-1, 2, 0)
    // in the world, and a moves up to (0, 2, 0) to keep touching it.
    ASSERT_TRUE(sock(b, "entry").setLocalAttachPointInParent({1, 2, 0}));
    EXPECT_TRUE(vv::approxEqual(sock(b, "entry").localAttachPointInParent(), {1, 2, 0}, 1e-5f));
    EXPECT_TRUE(meet(sock(b, "entry"), sock(a, "exit"))) << "A followed the socket";
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-2, 0, 0}, 1e-5f));

    SnapPiece& c = module("C");
    // This second link is what makes the next change refused, because b now has neighbours on both
    // sides. The refusal must leave the socket and a untouched.
    chain(b, c);
    const vv::Vector3 aBefore = a.transform().position();
    EXPECT_FALSE(sock(b, "entry").setLocalAttachPointInParent({1, 0, 0}));
    EXPECT_EQ(logs.count("Cannot directly alter localAttachPointInParent: this socket is on a piece that is MULTIPLY "
                         "connected to the graph"),
              1);
    EXPECT_TRUE(vv::approxEqual(sock(b, "entry").localAttachPointInParent(), {1, 2, 0}, 1e-5f));
    EXPECT_EQ(a.transform().position(), aBefore);
}

TEST_F(SocketTest, DerivedPropertiesUseThePieceFrame) {
    SnapPiece& a = module("A", {2, 0, 0}, vv::Quaternion::angleAxis(90, vv::Vector3::forward()));
    a.transform().setLocalScale({2, 2, 2});
    SnapSocket& entry = sock(a, "entry");
    // The entry's local (1, 0, 0) is doubled by the scale, turned onto +y and added to the piece's
    // position: (2, 0, 0) + (0, 2, 0).
    EXPECT_TRUE(vv::approxEqual(entry.attachPoint(), {2, 2, 0}, 1e-5f));
    // The offset from the piece's position along world axes, with turn and scale included; the
    // next property is the same point in the piece's own unscaled frame.
    EXPECT_TRUE(vv::approxEqual(entry.localAttachPoint(), {0, 2, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(entry.localAttachPointInParent(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(entry.localOutInParent(), {1, 0, 0}, 1e-5f));
    // Only computes the change and moves nothing. The entry faces +y and B's exit faces -x, so the
    // turn has to bring the entry round to +x, opposite the exit.
    const TransformDelta d = entry.CalculateChangeForSnapTo(sock(module("B", {10, 0, 0}), "exit"));
    EXPECT_TRUE(vv::approxEqual(d.localRotation * entry.outVector(), vv::Vector3::right(), 1e-5f));
}

} // namespace
} // namespace velvane::snapping::test
