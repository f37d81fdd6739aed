/*
 * Builds a Bullet fixed constraint from the two bodies and frames already in build.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/physics/bullet/WorldImpl.h"

namespace vv {

void FixedJoint::build(detail::JointBuild& build) const {
    build.constraint = std::make_unique<btFixedConstraint>(*build.a, *build.b, build.frameA, build.frameB);
}

} // namespace vv
