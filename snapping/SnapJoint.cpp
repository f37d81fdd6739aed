/*
 * Supplies the acceptance rules for joints, from the same asset through the same kind to any
 * partner, chosen by virtual call. The two connection hooks do nothing unless a derived joint
 * overrides them.
 */
#include "snapping/SnapJoint.h"

#include <typeinfo>

namespace velvane::snapping {

std::string SnapJoint::description() const { return "Default joint: Only connects to itself"; }

bool SnapJoint::CanConnectTo(const SnapJoint* otherJoint, SnapSocket&, SnapSocket&) const {
    // Compares the dynamic types, so a derived joint that inherits this rule matches its own class
    // and not SnapJoint. The null test must come first, as typeid of a dereferenced null pointer
    // throws.
    return otherJoint && typeid(*otherJoint) == typeid(*this);
}

void SnapJoint::DidConnectTo(const SnapJoint*, SnapSocket&, SnapSocket&) {}

void SnapJoint::DidDisconnectFrom(const SnapJoint*, SnapSocket&, SnapSocket&) {}

std::string SnapJoint::ToString() const { return "SnapJoint"; }

bool SelfMatchingJoint::CanConnectTo(const SnapJoint* otherJoint, SnapSocket&, SnapSocket&) const {
    return otherJoint == this;
}

std::string SelfMatchingJoint::ToString() const { return "SelfMatchingJoint"; }

std::string UniversalJoint::description() const { return "Connects to EVERY other joint, ignores all rules"; }

bool UniversalJoint::CanConnectTo(const SnapJoint*, SnapSocket&, SnapSocket&) const { return true; }

std::string UniversalJoint::ToString() const { return "UniversalJoint"; }

} // namespace velvane::snapping
