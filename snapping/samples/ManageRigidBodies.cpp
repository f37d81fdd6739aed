/*
 * Puts one rigid body on the found group's own object; with no group, or a body already there, it
 * changes nothing, mass included.
 */
#include "snapping/samples/ManageRigidBodies.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "snapping/SnapGroup.h"

namespace velvane::snapping {

void ManageRigidBodies::EnablePhysicsObject() {
    SnapGroup* group = engine().findObjectOfType<SnapGroup>();
    if (!group || group->gameObject().getComponent<vv::Rigidbody>()) return;
    group->gameObject().addComponent<vv::Rigidbody>().setMass(defaultMass);
}

} // namespace velvane::snapping
