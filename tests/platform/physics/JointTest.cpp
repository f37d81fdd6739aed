/*
 * Hangs a dynamic body from a kinematic one, or hinges a single body, and checks how joints hold,
 * limit, drive and break. The usual path is to build the bodies, add the joint to the hanging one,
 * connect it to the hook, and then step the engine and compare positions. Bodies start where the
 * joint should keep them, because the anchors are taken from the poses at that time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

using namespace vv;

namespace {

class JointTest : public test::PhysicsFixture {};

TEST_F(JointTest, HoldsTheBodyAndReleasesItWhenDestroyed) {
    // One row per joint setup. Two rows expect the same constraint type, since the spring and the
    // configurable joint both run on Bullet's six-axis spring constraint.
    struct Case {
        const char* typeName;
        // The lambdas spell out Joint& as their return type; a deduced type would drop the
        // reference and return a copy instead of the component on the object.
        std::function<Joint&(GameObject&)> add;
        float slack = 0.02f; // how far the held body may sag
    };
    const Case cases[] = {
        {"btFixedConstraint", [](GameObject& o) -> Joint& { return o.addComponent<FixedJoint>(); }},
        {"btHingeConstraint",
         [](GameObject& o) -> Joint& {
             auto& hinge = o.addComponent<HingeJoint>();
             hinge.setAxis({0, 0, 1});
             return hinge;
         }},
        {"btGeneric6DofSpring2Constraint",
         [](GameObject& o) -> Joint& {
             auto& spring = o.addComponent<SpringJoint>();
             // With mass 1 the load weighs 9.81 N, which stretches a spring of 5000 by about 0.002
             // m, well inside the wider slack of 0.05.
             spring.setSpring(5000);
             spring.setDamper(50);
             return spring;
         },
         0.05f},
        {"btGeneric6DofSpring2Constraint",
         [](GameObject& o) -> Joint& {
             auto& c = o.addComponent<ConfigurableJoint>();
             using M = ConfigurableJointMotion;
             // The setters share one signature, so a list of member pointers can lock all six axes
             // in one loop.
             for (auto set : {&ConfigurableJoint::setXMotion, &ConfigurableJoint::setYMotion,
                              &ConfigurableJoint::setZMotion, &ConfigurableJoint::setAngularXMotion,
                              &ConfigurableJoint::setAngularYMotion, &ConfigurableJoint::setAngularZMotion})
                 (c.*set)(M::Locked);
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        Rigidbody& hook = dynamicBox("hook", {0, 5, 0});
        // A kinematic hook does not fall or give way, so any sag comes from the joint.
        hook.setIsKinematic(true);
        Rigidbody& load = dynamicBox("load", {0, 4, 0});
        Joint& joint = c.add(load.gameObject());
        joint.setConnectedBody(&hook);
        EXPECT_EQ(joint.physicsTypeName(), c.typeName);

        runSeconds(1);
        EXPECT_NEAR(load.transform().position().y, 4.0f, c.slack) << "held";
        // The hook is at y 5 and the load at y 4, so the load's origin is (0, -1, 0) as seen from
        // the hook.
        EXPECT_TRUE(approxEqual(joint.connectedAnchor(), {0, -1, 0}, 1e-4f)) << "anchors meet where it was built";

        engine.destroy(joint);
        runSeconds(1);
        // One second of free fall from y 4 ends near 4 - 4.9 = -0.9, just past the threshold, so a
        // joint that lingered for long would fail here.
        EXPECT_LT(load.transform().position().y, 0.0f) << "falls once the joint is gone";
        // Both bodies go before the next row builds new ones in the same places, where they could
        // collide.
        engine.destroyImmediate(hook.gameObject());
        engine.destroyImmediate(load.gameObject());
    }
}

TEST_F(JointTest, HingeMotorTurnsTheBodyPositivelyAboutItsAxisWithinItsLimits) {
    Rigidbody& wheel = dynamicBox("wheel", {0, 2, 0});
    wheel.setUseGravity(false);
    auto& hinge = wheel.gameObject().addComponent<HingeJoint>();
    hinge.setAxis({0, 0, 1});
    hinge.setUseMotor(true);
    hinge.setMotor({90, 100, false});
    runSeconds(0.5);
    EXPECT_NEAR(hinge.velocity(), 90.0f, 2.0f);
    // Half a second at 90 degrees per second gives about 45 degrees; 30 leaves room for spinning
    // up.
    EXPECT_GT(hinge.angle(), 30.0f);
    // 90 degrees per second is about 1.57 radians per second, the unit of angularVelocity.
    EXPECT_GT(wheel.angularVelocity().z, 1.4f) << "positive about +z, as angleAxis turns";
    EXPECT_NEAR(wheel.transform().position().y, 2.0f, 1e-3f);

    hinge.setUseLimits(true);
    // The angle is near 45 when the limits arrive, so it is already inside them. The motor keeps
    // pushing, and without the limit would add about 135 degrees in the next 1.5 s.
    hinge.setLimits({-10, 60});
    runSeconds(1.5);
    EXPECT_NEAR(hinge.angle(), 60.0f, 2.0f);
}

TEST_F(JointTest, ConfigurableLimitedAxisStopsTheBodyAtItsLimit) {
    Rigidbody& hook = dynamicBox("hook", {0, 5, 0});
    hook.setIsKinematic(true);
    Rigidbody& load = dynamicBox("load", {0, 4, 0});
    auto& joint = load.gameObject().addComponent<ConfigurableJoint>();
    joint.setConnectedBody(&hook);
    using M = ConfigurableJointMotion;
    joint.setXMotion(M::Locked);
    joint.setYMotion(M::Limited);
    joint.setZMotion(M::Locked);
    joint.setAngularXMotion(M::Locked);
    joint.setAngularYMotion(M::Locked);
    joint.setAngularZMotion(M::Locked);
    // The load starts at y 4 with no offset and may move 0.5 along y, so gravity takes it to 3.5
    // and no further.
    joint.setLinearLimit({0.5f, 0, 0});
    runSeconds(1.5);
    EXPECT_NEAR(load.transform().position().y, 3.5f, 0.02f);
    EXPECT_NEAR(load.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(JointTest, BreaksUnderTooMuchForce) {
    Rigidbody& hook = dynamicBox("hook", {0, 5, 0});
    hook.setIsKinematic(true);
    Rigidbody& load = dynamicBox("load", {0, 4, 0}, Vector3::one(), 10);
    auto& joint = load.gameObject().addComponent<FixedJoint>();
    joint.setConnectedBody(&hook);
    // Mass 10 weighs about 98 N, well under the 500 the joint stands.
    joint.setBreakForce(500);
    runSeconds(0.5);
    EXPECT_NE(load.gameObject().getComponent<FixedJoint>(), nullptr) << "holds its own weight";
    // This impulse would give mass 10 a speed of 400 m/s. Even spread over a full second, stopping
    // it would take 4000 N.
    load.addForce({0, -4000, 0}, ForceMode::Impulse);
    runSeconds(0.5);
    // Breaking removes the component, so the joint reference must not be used from here on; the
    // test looks it up again instead.
    EXPECT_EQ(load.gameObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_LT(load.transform().position().y, 3.0f);
}

} // namespace
