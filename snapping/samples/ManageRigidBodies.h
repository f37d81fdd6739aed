#pragma once
// Sample: EnablePhysicsObject (a button's action) gives the scene's first group a rigid body of
// defaultMass kilograms when it has none.
#include "platform/core/Component.h"

namespace velvane::snapping {

class ManageRigidBodies : public vv::Behaviour<ManageRigidBodies> {
public:
    float defaultMass = 1000;

    void EnablePhysicsObject();
};

} // namespace velvane::snapping
