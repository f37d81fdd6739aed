#pragma once
// How the physics joint kinds couple two pieces: a rigid body on each piece that lacks one, a
// new joint of the kind on the moving piece, anchored at the two sockets and recorded on the
// moving socket; and how they find that joint again to remove it.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping::coupling {

// The piece's rigid body, added with default settings when it has none.
vv::Rigidbody& bodyOf(SnapPiece& piece);
// Logs that more than one joint of a type links the same two sockets' pieces.
void reportAmbiguous(std::string_view physicsTypeName);
// Removes the joint from the socket's record and destroys it at the end of the frame.
void forget(SnapSocket& moving, vv::Component& joint);
bool recorded(const SnapSocket& moving, const vv::Component& joint);

// Couples moving's piece to stationary's with a new J; configure sets the kind's parameters.
template <class J, class Configure>
void couple(SnapSocket& moving, SnapSocket& stationary, bool withAxis, Configure configure) {
    SnapPiece* pm = moving.parentPiece();
    SnapPiece* ps = stationary.parentPiece();
    if (!pm || !ps) return;
    bodyOf(*pm);
    vv::Rigidbody& body = bodyOf(*ps);
    J& joint = pm->gameObject().addComponent<J>();
    moving.componentsAddedToParentPieceByJoint.emplace_back(&joint);
    joint.setAutoConfigureConnectedAnchor(false);
    joint.setAnchor(moving.localAttachPointInParent());
    if (withAxis) joint.setAxis(moving.localOutInParent());
    joint.setConnectedAnchor(stationary.localAttachPointInParent());
    joint.setConnectedBody(&body);
    configure(joint);
    joint.setAutoConfigureConnectedAnchor(true);
}

// Removes the J that moving's record holds towards stationary's piece's body, if exactly one.
template <class J>
void uncouple(SnapSocket& moving, SnapSocket& stationary) {
    SnapPiece* pm = moving.parentPiece();
    if (!pm) return;
    const SnapPiece* ps = stationary.parentPiece();
    const vv::Rigidbody* body = ps ? ps->gameObject().getComponent<vv::Rigidbody>() : nullptr;
    std::vector<J*> found;
    for (J* joint : pm->gameObject().getComponents<J>())
        if (joint->connectedBody() == body && recorded(moving, *joint)) found.push_back(joint);
    if (found.size() > 1) {
        reportAmbiguous(found.front()->physicsTypeName());
        return;
    }
    if (found.size() == 1) forget(moving, *found.front());
}

} // namespace velvane::snapping::coupling
