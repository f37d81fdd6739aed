/*
 * Checks the joint kinds: which partners they accept, the physics joint they create when sockets
 * link, its removal, and what cloning does to it. joinWith() gives two modules one shared joint
 * asset and snaps B's entry onto A's exit, which makes B the moving piece, the one that carries
 * the physics joint. The moving socket records that joint, and disconnecting relies on the record.
 * Tests that remove joints run a frame before counting what is left.
 */
#include <functional>

#include "SnapFixture.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "snapping/PhysicsJoints.h"

namespace velvane::snapping::test {
namespace {

class JointTest : public SnapFixture {
protected:
    // Two modules whose sockets share one asset, B's entry snapped onto A's exit.
    void joinWith(std::shared_ptr<SnapJoint> joint) {
        a = &module("A");
        b = &module("B", {0, 5, 0});
        for (SnapPiece* p : {a, b})
            for (SnapSocket* s : p->sockets()) s->sharedJoint = joint;
        // An ASSERT here returns from this helper only, so the calling test would run on after a
        // failure.
        ASSERT_TRUE(sock(*b, "entry").SnapTo(sock(*a, "exit"), true, true));
    }
    template <class J>
    size_t jointsOn(SnapPiece& p) {
        // Leaves out joints already destroyed, which getComponents() may still list.
        size_t n = 0;
        for (J* j : p.gameObject().getComponents<J>()) n += !j->isDestroyed();
        return n;
    }
    // Removal may wait for the end of a frame, so tests call this before they count joints.
    void endFrame() { engine.runFrames(1); }

    SnapPiece* a = nullptr;
    SnapPiece* b = nullptr;
};

TEST_F(JointTest, DescriptionsOfTheKinds) {
    // The base kind and the self-matching kind share one description, while each physics kind has
    // its own.
    EXPECT_EQ(SnapJoint().description(), "Default joint: Only connects to itself");
    EXPECT_EQ(SelfMatchingJoint().description(), "Default joint: Only connects to itself");
    EXPECT_EQ(UniversalJoint().description(), "Connects to EVERY other joint, ignores all rules");
    EXPECT_EQ(PhysicsFixedJoint().description(),
              "Creates a fixed physics joint to connect the objects together, allowing them to snap apart by forces, "
              "or be moved by physical interactions");
    EXPECT_EQ(PhysicsHingeJoint().description(),
              "Creates a hinge physics joint to connect the objects together, allowing them to swing and be moved");
    EXPECT_EQ(PhysicsSpringJoint().description(),
              "Creates a spring physics joint to connect the objects together, allowing them to bounce around");
    EXPECT_EQ(PhysicsConfigurableJoint().description(),
              "Creates a configurable physics joint to connect the objects together, allowing them to bounce around");
}

TEST_F(JointTest, PhysicsKindsMatchEveryPartnerThatAgrees) {
    // The sockets of P, Q, U and S all lie at their pieces' origins, with P's facing the other
    // three, so what differs is the joint.
    SnapSocket& p = socket(piece("P"), "p", {}, vv::Vector3::forward(), std::make_shared<PhysicsFixedJoint>());
    SnapSocket& q = socket(piece("Q"), "q", {}, vv::Vector3::back(), std::make_shared<PhysicsHingeJoint>());
    SnapSocket& u = socket(piece("U"), "u", {}, vv::Vector3::back(), std::make_shared<UniversalJoint>());
    // No joint is passed, so this socket takes the fixture's default, which matches only itself.
    SnapSocket& s = socket(piece("S"), "s", {}, vv::Vector3::back());
    EXPECT_TRUE(p.CanConnectWith(q, true));
    EXPECT_TRUE(p.CanConnectWith(u, true));
    EXPECT_FALSE(p.CanConnectWith(s, true)) << "the self-matching side says no";
    // CanConnectTo() asks P's side alone, which accepts. CanConnectWith() above needs both sides
    // to agree and so says no.
    EXPECT_TRUE(p.CanConnectTo(s));
}

TEST_F(JointTest, CouplingAddsBodiesAndOneJointAnchoredAtTheSockets) {
    joinWith(std::make_shared<PhysicsFixedJoint>());
    // The modules come without bodies, so linking had to add one to each before a joint could
    // connect them.
    ASSERT_NE(a->gameObject().getComponent<vv::Rigidbody>(), nullptr);
    ASSERT_NE(b->gameObject().getComponent<vv::Rigidbody>(), nullptr);
    ASSERT_EQ(jointsOn<vv::FixedJoint>(*b), 1u);
    // The joint sits on the moving piece alone; a second one on A would couple the pair twice.
    EXPECT_EQ(jointsOn<vv::FixedJoint>(*a), 0u);
    const vv::FixedJoint& j = *b->gameObject().getComponent<vv::FixedJoint>();
    EXPECT_EQ(j.connectedBody(), a->gameObject().getComponent<vv::Rigidbody>());
    // Each anchor is in its own piece's space: B's entry is at (1, 0, 0), A's exit at (-1, 0, 0),
    // and after the snap these are the same point in the world.
    EXPECT_TRUE(vv::approxEqual(j.anchor(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(vv::approxEqual(j.connectedAnchor(), {-1, 0, 0}, 1e-5f));
    EXPECT_TRUE(j.autoConfigureConnectedAnchor());
    // This record is how a later disconnect finds the joint to remove.
    EXPECT_EQ(sock(*b, "entry").componentsAddedToParentPieceByJoint.size(), 1u);
}

TEST_F(JointTest, DisconnectingFromEitherSideRemovesTheCouplingAndKeepsTheBodies) {
    // The joint and its record belong to B, so a disconnect called on A's socket has to reach
    // across to its partner.
    for (bool fromStationary : {false, true}) {
        SCOPED_TRACE(fromStationary ? "from the stationary side" : "from the moving side");
        joinWith(std::make_shared<PhysicsHingeJoint>());
        (fromStationary ? sock(*a, "exit") : sock(*b, "entry")).DisconnectWithoutMoving();
        endFrame();
        EXPECT_EQ(jointsOn<vv::HingeJoint>(*b), 0u);
        EXPECT_TRUE(sock(*b, "entry").componentsAddedToParentPieceByJoint.empty());
        // Bodies stay after the link is gone, so the parted pieces go on taking part in the
        // physics.
        EXPECT_NE(a->gameObject().getComponent<vv::Rigidbody>(), nullptr);
        EXPECT_NE(b->gameObject().getComponent<vv::Rigidbody>(), nullptr);
        // After parting, a piece may be loose or alone in a group, so it is destroyed through its
        // parent if it has one. This clears the scene for the second round.
        engine.destroyImmediate(a->gameObject().parent() ? *a->gameObject().parent() : a->gameObject());
        engine.destroyImmediate(b->gameObject().parent() ? *b->gameObject().parent() : b->gameObject());
    }
}

TEST_F(JointTest, ASecondPairBetweenTheSamePiecesLeavesOneJoint) {
    joinWith(std::make_shared<PhysicsSpringJoint>());
    // Links the two outer sockets of the snapped pair, at x = -3 and x = 1, without moving either
    // piece.
    ASSERT_TRUE(sock(*b, "exit").ConnectWithoutMoving(sock(*a, "entry"), true));
    endFrame();
    // Two pairs of sockets still mean one joint between the same two bodies, and the socket linked
    // last has it in its record.
    EXPECT_EQ(jointsOn<vv::SpringJoint>(*b), 1u);
    EXPECT_EQ(sock(*b, "exit").componentsAddedToParentPieceByJoint.size(), 1u);
}

TEST_F(JointTest, TwoRecordedJointsToOneBodyAreReportedAndKept) {
    joinWith(std::make_shared<PhysicsFixedJoint>());
    SnapSocket& entry = sock(*b, "entry");
    // Sets up by hand a state that linking does not produce: a second joint to the same body, in
    // the same record as the first.
    vv::FixedJoint& extra = b->gameObject().addComponent<vv::FixedJoint>();
    extra.setConnectedBody(a->gameObject().getComponent<vv::Rigidbody>());
    entry.componentsAddedToParentPieceByJoint.emplace_back(&extra);
    entry.DisconnectWithoutMoving();
    endFrame();
    EXPECT_EQ(logs.count("Joinery: Serious problem; trying to disconnect two connected sockets I found more than one "
                         "btFixedConstraint connecting them - this should never have happened, it's not supported by "
                         "Joinery, please don't do it! This SnapSocket is now corrupted."),
              1);
    // With two candidates neither is removed. The fault is logged and both joints survive the
    // frame.
    EXPECT_EQ(jointsOn<vv::FixedJoint>(*b), 2u);
}

TEST_F(JointTest, ParametersReachTheEngineJoints) {
    auto hinge = std::make_shared<PhysicsHingeJoint>();
    hinge->defaultUseMotor = true;
    // The values differ from one another so that a swapped field shows: the second is the upper
    // limit, the fourth the least bounce velocity.
    hinge->defaultLimits = {-30, 45, 0.5f, 1, 0.1f};
    hinge->defaultMotor = {90, 20, true};
    hinge->defaultSpring = {5, 1, 10};
    joinWith(hinge);
    const vv::HingeJoint& h = *b->gameObject().getComponent<vv::HingeJoint>();
    EXPECT_TRUE(h.useMotor());
    // Limits are handed over even though they are not switched on; useLimits keeps its own
    // setting.
    EXPECT_FALSE(h.useLimits());
    EXPECT_EQ(h.limits().max, 45);
    EXPECT_EQ(h.limits().bounceMinVelocity, 1);
    EXPECT_TRUE(h.motor().freeSpin);
    EXPECT_EQ(h.spring().targetPosition, 10);
    // Given in B's space, where the entry faces along +x.
    EXPECT_TRUE(vv::approxEqual(h.axis(), {1, 0, 0}, 1e-5f)) << "the moving socket's out direction";

    auto spring = std::make_shared<PhysicsSpringJoint>();
    spring->defaultSpring = 100;
    spring->defaultDamper = 3;
    spring->defaultMinDistance = 0.5f;
    spring->defaultMaxDistance = 2;
    spring->defaultTolerance = 0.01f;
    // Replaces a and b with a second pair, so the lookup below finds the spring joint on the new
    // B.
    joinWith(spring);
    const vv::SpringJoint& s = *b->gameObject().getComponent<vv::SpringJoint>();
    EXPECT_EQ(s.spring(), 100);
    EXPECT_EQ(s.damper(), 3);
    EXPECT_EQ(s.minDistance(), 0.5f);
    EXPECT_EQ(s.maxDistance(), 2);
    EXPECT_EQ(s.tolerance(), 0.01f);
}

TEST_F(JointTest, AllConfigurableFieldsReachTheirParameters) {
    auto kind = std::make_shared<PhysicsConfigurableJoint>();
    // Sets nearly all fields to values of their own and reads them back one by one, so that a
    // parameter wired to the wrong field shows up as a wrong number.
    kind->defaultSecondaryAxis = {0, 0, 1};
    kind->defaultXMotion = vv::ConfigurableJointMotion::Free;
    kind->defaultYMotion = vv::ConfigurableJointMotion::Limited;
    kind->defaultAngularZMotion = vv::ConfigurableJointMotion::Free;
    kind->defaultLinearLimitSpring = {11, 12};
    kind->defaultLinearLimit = {1, 0.1f, 0.2f};
    kind->defaultAngularXLimitSpring = {13, 14};
    kind->defaultLowAngularXLimit = {-20, 0, 0};
    kind->defaultHighAngularXLimit = {25, 0, 0};
    kind->defaultAngularYZLimitSpring = {15, 16};
    kind->defaultAngularYLimit = {30, 0, 0};
    kind->defaultAngularZLimit = {35, 0, 0};
    kind->defaultTargetPosition = {1, 2, 3};
    kind->defaultTargetVelocity = {4, 5, 6};
    kind->defaultXDrive = {1, 2, 3};
    kind->defaultYDrive = {4, 5, 6};
    kind->defaultZDrive = {7, 8, 9};
    kind->defaultTargetRotation = vv::Quaternion::angleAxis(10, vv::Vector3::up());
    kind->defaultTargetAngularVelocity = {7, 8, 9};
    kind->defaultRotationDriveMode = vv::RotationDriveMode::Slerp;
    kind->defaultAngularXDrive = {10, 11, 12};
    kind->defaultAngularYZDrive = {13, 14, 15};
    kind->defaultSlerpDrive = {16, 17, 18};
    kind->defaultProjectionMode = vv::JointProjectionMode::PositionOnly;
    kind->defaultProjectionDistance = 0.3f;
    kind->defaultProjectionAngle = 5;
    kind->defaultConfiguredInWorldSpace = true;
    kind->defaultSwapBodies = true;
    joinWith(kind);
    const vv::ConfigurableJoint& j = *b->gameObject().getComponent<vv::ConfigurableJoint>();
    EXPECT_EQ(j.secondaryAxis(), (vv::Vector3{0, 0, 1}));
    EXPECT_EQ(j.xMotion(), vv::ConfigurableJointMotion::Free);
    EXPECT_EQ(j.yMotion(), vv::ConfigurableJointMotion::Limited);
    // Neither the z motion nor the angular x motion was set above, so Locked is the kind's
    // default.
    EXPECT_EQ(j.zMotion(), vv::ConfigurableJointMotion::Locked);
    EXPECT_EQ(j.angularXMotion(), vv::ConfigurableJointMotion::Locked);
    EXPECT_EQ(j.angularZMotion(), vv::ConfigurableJointMotion::Free);
    EXPECT_EQ(j.linearLimitSpring().damper, 12);
    EXPECT_EQ(j.linearLimit().contactDistance, 0.2f);
    EXPECT_EQ(j.angularXLimitSpring().spring, 13);
    EXPECT_EQ(j.lowAngularXLimit().limit, -20);
    EXPECT_EQ(j.highAngularXLimit().limit, 25);
    EXPECT_EQ(j.angularYZLimitSpring().damper, 16);
    EXPECT_EQ(j.angularYLimit().limit, 30);
    EXPECT_EQ(j.angularZLimit().limit, 35);
    EXPECT_EQ(j.targetPosition(), (vv::Vector3{1, 2, 3}));
    EXPECT_EQ(j.targetVelocity(), (vv::Vector3{4, 5, 6}));
    // Each of the three linear drives is checked through a different member: force 3 for x, spring
    // 4 for y and damper 8 for z.
    EXPECT_EQ(j.xDrive().maximumForce, 3);
    EXPECT_EQ(j.yDrive().positionSpring, 4);
    EXPECT_EQ(j.zDrive().positionDamper, 8);
    EXPECT_EQ(j.targetRotation(), kind->defaultTargetRotation);
    EXPECT_EQ(j.targetAngularVelocity(), (vv::Vector3{7, 8, 9}));
    EXPECT_EQ(j.rotationDriveMode(), vv::RotationDriveMode::Slerp);
    EXPECT_EQ(j.angularXDrive().maximumForce, 12);
    EXPECT_EQ(j.angularYZDrive().positionSpring, 13);
    EXPECT_EQ(j.slerpDrive().positionDamper, 17);
    EXPECT_EQ(j.projectionMode(), vv::JointProjectionMode::PositionOnly);
    EXPECT_EQ(j.projectionDistance(), 0.3f);
    EXPECT_EQ(j.projectionAngle(), 5);
    EXPECT_TRUE(j.configuredInWorldSpace());
    EXPECT_TRUE(j.swapBodies());
}

TEST_F(JointTest, RecordsConvertFieldByField) {
    // The records are filled by position, so the order of their fields matters as much as the
    // conversion does.
    const vv::JointDrive drive = CloneJointDrive{1, 2, 3}.AsJointDrive();
    EXPECT_EQ(drive.positionSpring, 1);
    EXPECT_EQ(drive.positionDamper, 2);
    EXPECT_EQ(drive.maximumForce, 3);
    const vv::SoftJointLimitSpring limitSpring = CloneSoftJointLimitSpring{4, 5}.AsSoftJointLimitSpring();
    EXPECT_EQ(limitSpring.spring, 4);
    EXPECT_EQ(limitSpring.damper, 5);
    const vv::SoftJointLimit limit = CloneSoftJointLimit{6, 7, 8}.AsSoftJointLimit();
    EXPECT_EQ(limit.limit, 6);
    EXPECT_EQ(limit.bounciness, 7);
    EXPECT_EQ(limit.contactDistance, 8);
    const vv::JointLimits limits = CloneJointLimits{}.AsJointLimits();
    EXPECT_EQ(limits.bounceMinVelocity, 0) << "the record's zero, not the engine's default";
    const vv::JointMotor motor = CloneJointMotor{1, 2, true}.AsJointMotor();
    // The force is the motor's second value, after the 1.
    EXPECT_EQ(motor.force, 2);
    EXPECT_TRUE(motor.freeSpin);
    const vv::JointSpring spring = CloneJointSpring{1, 2, 3}.AsJointSpring();
    EXPECT_EQ(spring.damper, 2);
    EXPECT_EQ(spring.targetPosition, 3);
}

TEST_F(JointTest, ClonesShareTheirJointAsset) {
    SnapPiece& a0 = module("A");
    vv::GameObject& copy = engine.instantiate(a0.gameObject());
    SnapPiece& a1 = *copy.getComponent<SnapPiece>();
    // The pointer is copied, not the joint behind it. A copy of the asset would match neither the
    // original piece nor its other clones.
    EXPECT_EQ(sock(a1, "exit").sharedJoint, track);
    EXPECT_TRUE(sock(a1, "entry").CanConnectWith(sock(a0, "exit"), true)) << "one self-matching asset";
    EXPECT_EQ(a1.CountTotalSockets(), 2) << "the clone keeps its holder, no second one";
}

TEST_F(JointTest, AClonedPieceLeavesItsOutsideLinkAndCouplingBehind) {
    joinWith(std::make_shared<PhysicsFixedJoint>());
    // Clones B while it is linked to A, so the partner is outside what gets copied.
    SnapPiece& copy = *engine.instantiate(b->gameObject()).getComponent<SnapPiece>();
    EXPECT_FALSE(sock(copy, "entry").isConnected());
    // The record is emptied with the link; otherwise the clone could later remove a joint that
    // belongs to the original.
    EXPECT_TRUE(sock(copy, "entry").componentsAddedToParentPieceByJoint.empty());
    EXPECT_TRUE(linked(sock(*b, "entry"), sock(*a, "exit")));
    // The clone's copied joint has to be gone by the end of this frame, while the original B keeps
    // its own.
    endFrame();
    EXPECT_EQ(jointsOn<vv::FixedJoint>(copy), 0u);
    EXPECT_EQ(jointsOn<vv::FixedJoint>(*b), 1u);

    // Now both ends of the link are in the copied object, so the link and its joint are carried
    // over to the copies.
    vv::GameObject& groupCopy = engine.instantiate(a->group()->gameObject());
    SnapPiece& a2 = *groupCopy.find("A")->getComponent<SnapPiece>();
    SnapPiece& b2 = *groupCopy.find("B")->getComponent<SnapPiece>();
    EXPECT_TRUE(linked(sock(b2, "entry"), sock(a2, "exit"))) << "a link inside the copy stays, between the copies";
    EXPECT_EQ(jointsOn<vv::FixedJoint>(b2), 1u);
}

} // namespace
} // namespace velvane::snapping::test
