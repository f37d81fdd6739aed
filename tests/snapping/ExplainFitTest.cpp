/*
 * Checks the text explainFit() gives for a pair of sockets: empty when they fit, otherwise one
 * reason naming both sockets or the one at fault. The test changes one joint or link at a time, so
 * the order of its steps matters.
 */
#include "SnapFixture.h"
#include "snapping/ExplainFit.h"

namespace velvane::snapping::test {
namespace {

class ExplainFitTest : public SnapFixture {};

TEST_F(ExplainFitTest, NamesTheFirstReasonAPairDoesNotFit) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 3, 0});
    SnapPiece& c = module("C", {0, 30, 0});
    SnapSocket& free = sock(b, "entry");
    EXPECT_EQ(explainFit(free, sock(a, "exit"), 5), "") << "it fits";
    // The entry is at (1, 3, 0) and C's exit at (-1, 30, 0), so the distance is the root of 2² +
    // 27² = 733.
    EXPECT_EQ(explainFit(free, sock(c, "exit"), 5), "\"entry\" is 27.073973 from \"exit\", the limit is 5");
    EXPECT_EQ(explainFit(free, sock(b, "exit"), 5), "\"entry\" and \"exit\" are on the same piece");

    // The limit of 50 takes distance out of play. Two separate SelfMatchingJoint objects refuse
    // each other, although they are of the same kind.
    sock(c, "exit").sharedJoint = std::make_shared<SelfMatchingJoint>();
    EXPECT_EQ(explainFit(free, sock(c, "exit"), 50), "\"entry\"'s SelfMatchingJoint refuses \"exit\"'s SelfMatchingJoint");
    // A universal joint on one side is not enough, since the other side must agree too.
    sock(c, "exit").sharedJoint = std::make_shared<UniversalJoint>();
    EXPECT_EQ(explainFit(free, sock(c, "exit"), 50), "\"entry\"'s SelfMatchingJoint refuses \"exit\"'s UniversalJoint");
    sock(c, "exit").sharedJoint = nullptr;
    EXPECT_EQ(explainFit(free, sock(c, "exit"), 50), "\"exit\" has no joint");
    EXPECT_EQ(explainFit(sock(c, "exit"), free, 50), "\"exit\" has no joint");

    chain(a, b);
    // C's entry still has its joint; only its exit lost one above.
    EXPECT_EQ(explainFit(sock(c, "entry"), sock(a, "exit"), 50), "\"exit\" is linked to entry of B");
    EXPECT_EQ(explainFit(sock(b, "exit"), sock(a, "entry"), 50), "\"exit\" and \"entry\" are in the same group");
}

} // namespace
} // namespace velvane::snapping::test
