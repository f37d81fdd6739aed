/*
 * Exercises how a piece finds, counts and picks its sockets, and how links between sockets shape
 * groups, reachability and the hierarchy. SnapFixture's module helper supplies 2 m boxes with an
 * entry at +x and an exit at -x, both on the one shared joint. Tests link them with chain, which
 * moves the second piece, or ConnectWithoutMoving, which leaves both in place, and then compare
 * mostly addresses, so identity counts rather than equal content.
 */
#include <algorithm>

#include "SnapFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace velvane::snapping::test {
namespace {

class PieceTest : public SnapFixture {};

TEST_F(PieceTest, SocketsComeFromTheHolderOrFromAnywhereBelow) {
    SnapPiece& p = module("P");
    ASSERT_NE(p.gameObject().find("Sockets"), nullptr) << "made at creation";
    // Sockets are found by component, not by counting children, so this plain object leaves the
    // total at 2. Once the holder is gone, a socket two levels down, below Arm, is still found.
    engine.createObject("Decoration", p.gameObject().find("Sockets"));
    ASSERT_EQ(p.CountTotalSockets(), 2);
    EXPECT_EQ(p.sockets()[0]->gameObject().name(), "entry");

    engine.destroyImmediate(*p.gameObject().find("Sockets"));
    vv::GameObject& deep = engine.createObject("Deep", &engine.createObject("Arm", &p.gameObject()));
    deep.addComponent<SnapSocket>();
    deep.setActive(false);
    EXPECT_EQ(p.CountTotalSockets(), 1) << "inactive ones count";
}

TEST_F(PieceTest, CountsAndListsFollowTheLinks) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    EXPECT_EQ(a.CountUnconnectedSockets(), 1);
    EXPECT_EQ(a.GetFirstUnconnectedSocket(), &sock(a, "entry"));
    EXPECT_EQ(a.GetAllConnectedSockets(), std::vector<SnapSocket*>{&sock(a, "exit")});
    EXPECT_EQ(a.GetAllDirectlyConnectedPieces(), std::vector<SnapPiece*>{&b});
    EXPECT_TRUE(b.HasSocketAvailableToConnectTo(sock(a, "entry")));
    // This joint has the same class as the fixture's track but is another instance, and that alone
    // makes B's one free socket, its exit, refuse the match.
    const auto stranger = std::make_shared<SelfMatchingJoint>();
    SnapSocket& odd = socket(module("C", {0, 9, 0}), "odd", {}, vv::Vector3::up(), stranger);
    EXPECT_FALSE(b.HasSocketAvailableToConnectTo(odd));
    EXPECT_EQ(b.GetFirstAvailableSocketForSocket(odd), nullptr);
    EXPECT_EQ(b.GetRandomAvailableSocket(odd), nullptr);
}

TEST_F(PieceTest, RandomPicksDrawFromTheEngineSource) {
    SnapPiece& p = module("P");
    socket(p, "third", {0, 1, 0}, vv::Vector3::up());
    std::vector<SnapSocket*> first;
    vv::Random::shared().reseed(7);
    for (int i = 0; i < 20; ++i) first.push_back(p.GetRandomSocket());
    vv::Random::shared().reseed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.GetRandomSocket(), first[static_cast<size_t>(i)]);
    // The fixed seed makes this repeatable. With three sockets, 20 even draws would still miss one
    // for roughly 1 seed in 1100, so another seed or fewer draws could fail here.
    for (SnapSocket* s : p.sockets()) EXPECT_NE(std::find(first.begin(), first.end(), s), first.end());
    EXPECT_EQ(piece("Empty").GetRandomUnconnectedSocket(), nullptr);
}

TEST_F(PieceTest, NearestFreeSocketTakesTheStrictlyNearerAndHonoursTheLimit) {
    SnapPiece& p = piece("P");
    SnapSocket& s1 = socket(p, "s1", {2, 0, 0}, vv::Vector3::right());
    SnapSocket& s2 = socket(p, "s2", {-2, 0, 0}, vv::Vector3::left());
    socket(p, "far", {0, 20000, 0}, vv::Vector3::up());
    SnapSocket& probe = socket(module("Probe", {0, 50, 0}), "probe", {}, vv::Vector3::down());
    struct Case {
        vv::Vector3 point;
        float limit;
        SnapSocket* expected;
    };
    // A limit of 0 means no limit. From the origin s1 and s2 are both 2 away; 0.01 along z makes
    // that sqrt(4.0001), about 2.000025, which exceeds a limit of 2. From (-1, 0, 0) s2 is at 1
    // and s1 at 3. In the last case even the nearest sockets are just over 10000 away.
    const Case cases[] = {
        {{0, 0, 0}, 0, &s1},       // a tie: the earlier socket
        {{0, 0, 0}, 2, &s1},       // the limit reached exactly
        {{0, 0, 0.01f}, 2, nullptr}, // just beyond it
        {{-1, 0, 0}, 0, &s2},
        {{0, -10000, 0}, 0, nullptr}, // 9999 and more is never chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vv::toString(c.point) + " limit " + std::to_string(c.limit));
        EXPECT_EQ(p.NearestUnconnectedSocket(c.point, c.limit, probe, false), c.expected);
    }
    EXPECT_FALSE(logs.contains("Joinery: On current room")) << "quiet without debug messages";
    logs.clear();
    // Both near sockets are sqrt(4 + 9) away, over the limit of 2. The logged counts are 0 because
    // all three sockets are free and share the probe's joint.
    EXPECT_EQ(p.NearestUnconnectedSocket({0, 0, 3}, 2, probe, true), nullptr);
    EXPECT_EQ(logs.count("Joinery: On current room under cursor, num CANT connect to = 0, num already connected = 0"), 1);
    EXPECT_EQ(logs.count("Joinery: NearestUnconnectedSocket: shortest distance from point (0.0, 0.0, 3.0) to an "
                         "unconnected socket on piece P (SnapPiece) is too far away to be returned = 3.6055512"),
              1);
}

TEST_F(PieceTest, ReachabilityOnARingVisitsEveryOtherPieceOnce) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 5, 0});
    SnapPiece& c = module("C", {0, 10, 0});
    // Straight modules cannot close a ring by snapping, so they are linked where they stand. The
    // walk has to remember visited pieces to end at all.
    ASSERT_TRUE(sock(a, "exit").ConnectWithoutMoving(sock(b, "entry"), true));
    ASSERT_TRUE(sock(b, "exit").ConnectWithoutMoving(sock(c, "entry"), true));
    ASSERT_TRUE(sock(c, "exit").ConnectWithoutMoving(sock(a, "entry"), true));
    std::vector<SnapPiece*> reached = a.GetAllIndirectlyConnectedPieces();
    // Sorting by address removes the visiting order from the comparison, while a piece reported
    // twice would still make it fail.
    std::sort(reached.begin(), reached.end());
    std::vector<SnapPiece*> expected{&b, &c};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reached, expected);
    EXPECT_TRUE(module("Alone", {9, 9, 0}).GetAllIndirectlyConnectedPieces().empty());
}

TEST_F(PieceTest, MoveToGroupKeepsTheWorldPose) {
    SnapGroup& g = SnapGroup::Create(nullptr);
    g.transform().setPosition({3, 0, 0});
    SnapPiece& p = module("P", {1, 2, 0});
    // Under the group at x = 3 the local position becomes (-2, 2, 0). The repeated call must do no
    // harm, and a null group hands the piece to the group's own parent.
    p.MoveToGroup(&g);
    EXPECT_EQ(p.gameObject().parent(), &g.gameObject());
    p.MoveToGroup(&g);
    p.MoveToGroup(nullptr);
    EXPECT_EQ(p.gameObject().parent(), nullptr) << "the group sat at the root";
    EXPECT_TRUE(vv::approxEqual(p.transform().position(), {1, 2, 0}, 1e-6f));
}

TEST_F(PieceTest, DisconnectingTheMiddleOfAChainSplitsItInThree) {
    vv::GameObject& level = engine.createObject("Level");
    SnapPiece& a = module("A");
    // This has to precede the chaining, because the new group goes under A's parent.
    a.gameObject().setParent(&level);
    SnapPiece& b = module("B");
    SnapPiece& c = module("C");
    chain(a, b);
    chain(b, c);
    SnapGroup* old = a.group();
    ASSERT_EQ(old->gameObject().parent(), &level);
    ASSERT_EQ(b.sockets()[0]->socketConnectedTo->parentPiece(), &a) << "the A–B link comes first";
    // Cutting A–B first leaves B and C linked until the second cut. The three single pieces end
    // differently: A keeps the old group, C gets its own and B has none.
    b.DisconnectAllSockets();
    EXPECT_EQ(a.group(), old);
    EXPECT_EQ(old->pieces(), std::vector<SnapPiece*>{&a});
    ASSERT_NE(c.group(), nullptr);
    EXPECT_NE(c.group(), old);
    EXPECT_EQ(c.group()->pieces(), std::vector<SnapPiece*>{&c});
    EXPECT_EQ(c.group()->gameObject().parent(), &level);
    EXPECT_EQ(b.group(), nullptr);
    EXPECT_EQ(b.gameObject().parent(), &level);
}

TEST_F(PieceTest, TheRaySearchSkipsItselfAndPiecesThatCannotTakeTheSocket) {
    SnapPiece& self = module("Self", {0, 0, 0});
    SnapPiece& full = module("Full", {4, 0, 0});
    SnapPiece& open = module("Open", {8, 0, 0});
    sock(full, "entry").sharedJoint = std::make_shared<SelfMatchingJoint>();
    // Both sockets need the foreign joint: with one still on track, Full could take Self's entry
    // and would be returned before Open.
    sock(full, "exit").sharedJoint = sock(full, "entry").sharedJoint;
    const vv::Ray ray = vv::Ray::make({-5, 0, 0}, vv::Vector3::right());
    std::vector<vv::RaycastHit> hits;
    EXPECT_EQ(self.FirstSnapPieceAlongRayWithAvailableSockets(ray, hits, &sock(self, "entry")), &open);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0].collider->gameObject(), &open.gameObject());
    EXPECT_EQ(self.FirstSnapPieceAlongRayWithAvailableSockets(ray, hits, nullptr), &full);
    EXPECT_EQ(self.FirstSnapPieceAlongRayWithAvailableSockets(vv::Ray::make({0, 9, 0}, vv::Vector3::up()), hits, nullptr),
              nullptr);
    // The vector is reused from the calls above, so a miss has to clear it too.
    EXPECT_TRUE(hits.empty());
}

TEST_F(PieceTest, BoundsGrowFromThePiecePositionOverActiveColliders) {
    SnapPiece& p = module("P", {10, 0, 0});
    // A box begun at the world origin would give a min.x of 0 instead of 10 - 1 = 9.
    const vv::Bounds box = p.AggregatedBounds();
    EXPECT_TRUE(vv::approxEqual(box.min(), {9, -0.5f, -0.5f}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(box.max(), {11, 0.5f, 0.5f}, 1e-5f));
    p.gameObject().getComponent<vv::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(p.AggregatedBounds().size(), vv::Vector3::zero());
}

TEST_F(PieceTest, CreateSocketNamesFromTheLastSocket) {
    SnapPiece& p = piece("P");
    EXPECT_EQ(p.CreateSocket().gameObject().name(), "Socket");
    EXPECT_EQ(p.CreateSocket().gameObject().name(), "Socket-2");
    EXPECT_EQ(p.CreateSocket("door 7").gameObject().name(), "door 7");
    // An unnamed socket takes the last one's name without its trailing number, plus the new total:
    // this is the fourth, hence door-4 and not door-8.
    EXPECT_EQ(p.CreateSocket().gameObject().name(), "door-4");
    SnapSocket& last = p.CreateSocket();
    EXPECT_EQ(last.gameObject().parent(), p.gameObject().find("Sockets"));
    EXPECT_EQ(last.transform().localPosition(), vv::Vector3::zero());
}

} // namespace
} // namespace velvane::snapping::test
