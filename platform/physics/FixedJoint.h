#pragma once
// Holds the body at its pose relative to the connected body (or the world) when built.
#include "platform/physics/Joint.h"

namespace vv {

class FixedJoint : public Behaviour<FixedJoint, Joint> {
public:
    std::string_view physicsTypeName() const override { return "btFixedConstraint"; }
};

} // namespace vv
