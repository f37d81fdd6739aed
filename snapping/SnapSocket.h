#pragma once
// A connection point of a piece: the component on an object of its own below the piece. The
// object's world pose is the socket: position = attach point, +Z = out direction (away from the
// piece), +Y = up. Two sockets fit when the moving piece is turned so that its out direction
// points against the stationary one's with equal ups, and moved so the attach points meet.
// Links are symmetric (a.socketConnectedTo is b exactly when b's is a); a destroyed partner
// reads as free. Main thread only, from frame callbacks or other components' calls.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "snapping/TransformDelta.h"

namespace velvane::snapping {

class SnapGroup;
class SnapJoint;
class SnapPiece;

class SnapSocket : public vv::Behaviour<SnapSocket> {
public:
    static inline bool verboseDebug = false;
    vv::Ref<SnapSocket> socketConnectedTo;
    vv::Color editor_GizmoColour{0, 1, 0, 1};
    std::shared_ptr<SnapJoint> sharedJoint;
    // The coupling components this socket's joint added to this socket's piece while this
    // socket was the moving side; the socket owns the list, not the components.
    std::vector<vv::Ref<vv::Component>> componentsAddedToParentPieceByJoint;

    SnapSocket() = default;
    // A copy made by cloning keeps a link only to a partner cloned with it: a partner outside
    // the copy does not point back. The coupling of a dropped link goes when the copy wakes.
    SnapSocket(const SnapSocket& other);
    void awake() override;

    bool isConnected() const { return socketConnectedTo.get() != nullptr; }
    // The nearest piece on this object or an ancestor.
    SnapPiece* parentPiece() const;
    vv::Vector3 attachPoint() const;
    vv::Vector3 outVector() const;
    vv::Vector3 upVector() const;
    vv::Vector3 localOutDirection() const { return vv::Vector3::forward(); }
    vv::Vector3 localOutUp() const { return vv::Vector3::up(); }
    // attachPoint minus the piece's world position, along the world axes.
    vv::Vector3 localAttachPoint() const;
    // attachPoint in the piece's local frame (position, rotation and scale).
    vv::Vector3 localAttachPointInParent() const;
    // Moves the attach point to v in the piece's frame, carrying along the rest of the graph
    // when this socket is the piece's only link into it; refused (logged) otherwise.
    bool setLocalAttachPointInParent(vv::Vector3 v);
    // outVector in the piece's frame (rotation only).
    vv::Vector3 localOutInParent() const;

    vv::Quaternion CalculateOutQuaternion() const;
    vv::Quaternion CalculateInQuaternion() const;
    vv::Quaternion CalculateRotationToSnapOntoSocket(const SnapSocket& other,
                                                     vv::Quaternion localPreRotation = vv::Quaternion::identity()) const;
    TransformDelta CalculateChangeForSnapTo(const SnapSocket& target,
                                            vv::Quaternion localPreRotation = vv::Quaternion::identity()) const;

    // Moves this socket's piece, or its whole group about the piece, onto stationaryDoor and
    // optionally connects. False when the geometry is unusable (non-finite, degenerate axes,
    // a piece scaled to zero: logged, nothing moves) or a requested connection was refused.
    bool SnapTo(SnapSocket& stationaryDoor, bool makeConnections, bool removeFromOriginalGroup);
    // Links the sockets where the pieces stand, regroups, and lets this (moving) socket's
    // joint couple the pieces. False (logged) without a joint, onto the socket's own piece, or
    // with a non-finite pose or a piece scaled to zero on either side.
    bool ConnectWithoutMoving(SnapSocket& otherSocket, bool removeFromOriginalGroup);
    // Unlinks, splits the group by connectivity, and removes the link's coupling.
    void DisconnectWithoutMoving();

    bool CanConnectWith(SnapSocket& other, bool requireBoth);
    bool CanConnectTo(SnapSocket& other) { return CanConnectWith(other, false); }
    // Pieces in one group; two pieces without a group count as one group.
    bool InSameGroup(const SnapSocket& otherSocket) const;
    // Both pieces have a parent object and it is the same one.
    bool IsGroupedWith(const SnapSocket& other) const;

    std::string ToString() const;

private:
    SnapGroup* group() const;
    // The two sockets' pieces, as the caller's geometry checks have just found them.
    struct CheckedPieces {
        SnapPiece* mine;
        SnapPiece* theirs;
    };
    // ConnectWithoutMoving, its geometry checks left out when the caller has just made them.
    bool connect(SnapSocket& otherSocket, bool removeFromOriginalGroup, const CheckedPieces* checked);

    bool m_dropCopiedCoupling = false;
};

} // namespace velvane::snapping
