/*
 * Supports the coupling templates with the steps that do not depend on the joint type. A joint
 * belongs to a socket only if the socket's record refers to that very object, so joints put on the
 * piece by other means are left alone.
 */
#include "snapping/PhysicsCoupling.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velvane::snapping::coupling {

vv::Rigidbody& bodyOf(SnapPiece& piece) {
    if (vv::Rigidbody* body = piece.gameObject().getComponent<vv::Rigidbody>()) return *body;
    return piece.gameObject().addComponent<vv::Rigidbody>();
}

void reportAmbiguous(std::string_view physicsTypeName) {
    vv::log::error("Joinery: Serious problem; trying to disconnect two connected sockets I found more than one " +
                   std::string(physicsTypeName) +
                   " connecting them - this should never have happened, it's not supported by Joinery, please don't "
                   "do it! This SnapSocket is now corrupted.");
}

bool recorded(const SnapSocket& moving, const vv::Component& joint) {
    const auto& list = moving.componentsAddedToParentPieceByJoint;
    return std::any_of(list.begin(), list.end(), [&](const vv::Ref<vv::Component>& c) { return c.get() == &joint; });
}

void forget(SnapSocket& moving, vv::Component& joint) {
    // The record goes first because destruction waits for the end of the frame: until then the
    // piece may still list the joint, but recorded() no longer matches it.
    std::erase_if(moving.componentsAddedToParentPieceByJoint,
                  [&](const vv::Ref<vv::Component>& c) { return c.get() == &joint; });
    joint.engine().destroy(joint);
}

} // namespace velvane::snapping::coupling
