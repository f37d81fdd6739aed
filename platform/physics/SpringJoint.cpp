/*
 * Setters that store spring parameters after forcing them to be finite and non-negative.
 */
#include "platform/physics/SpringJoint.h"

#include <algorithm>
#include <cmath>

namespace vv {

namespace {
// NaN and infinity become 0, not the previous value. The isfinite test is needed because
// std::max(NaN, 0.0f) returns NaN.
float nonNegative(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }
} // namespace

void SpringJoint::setSpring(float v) { m_spring = nonNegative(v); }
void SpringJoint::setDamper(float v) { m_damper = nonNegative(v); }
void SpringJoint::setMinDistance(float v) { m_minDistance = nonNegative(v); }
void SpringJoint::setMaxDistance(float v) { m_maxDistance = nonNegative(v); }
void SpringJoint::setTolerance(float v) { m_tolerance = nonNegative(v); }

} // namespace vv
