/*
 * Aligns, links and unlinks sockets, the points at which pieces join. A snap reads and checks both
 * poses, turns and shifts the moving piece or its group, then hands over to the shared linking
 * routine, which a link without movement enters directly and with geometry checks of its own.
 * Linking frees both sockets from earlier partners, sets the two references, regroups the pieces
 * and only then notifies the joint; unlinking clears both references before it regroups and
 * notifies. The geometry checks come before the first change, so a refusal there leaves poses and
 * links as they were.
 */
#include "snapping/SnapSocket.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "snapping/SnapGeometry.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapText.h"

namespace velvane::snapping {

namespace {

// Both limits must hold for a snap to leave the pose alone: 0.005 units and 0.05 degrees off
// counts as aligned, 0.005 units and 0.2 degrees does not.
constexpr float kAlignedDistance = 0.01f;
constexpr float kAlignedDegrees = 0.1f;

bool finite(vv::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Looking back in through a socket of world rotation `out`.
vv::Quaternion inQuaternion(vv::Quaternion out) {
    // A quaternion holds half the angle: for 180 degrees the up part is sin 90 = 1 and w is cos 90
    // = 0. Multiplied from the right, it turns about the socket's own up, which reverses out and
    // keeps up.
    constexpr vv::Quaternion halfTurnAboutUp{0, 1, 0, 0};
    return out * halfTurnAboutUp;
}

// The world turn that takes a socket of world rotation `moving` onto one of `stationary`.
vv::Quaternion rotationOnto(vv::Quaternion stationary, vv::Quaternion moving, vv::Quaternion localPreRotation) {
    // Solves r * (localPreRotation * moving) = in(stationary) for r. With both rotations and the
    // pre-rotation at identity, r is the half turn about up; a moving socket that already faces
    // the stationary one gives identity.
    return inQuaternion(stationary) * vv::inverse(localPreRotation * moving);
}

// What a snap checks, read once: both sockets' poses and the moving piece's group.
struct SnapReadings {
    SocketReading mine, theirs;
    SnapGroup* group = nullptr;
};

vv::Result<SnapReadings> readForSnap(const SnapSocket& moving, const SnapSocket& stationary) {
    const vv::Result<SocketReading> mine = readSocketGeometry(moving);
    if (!mine) return vv::fail(mine.reason());
    const vv::Result<SocketReading> theirs = readSocketGeometry(stationary);
    if (!theirs) return vv::fail(theirs.reason());
    SnapGroup* const group = mine->piece->group();
    // SnapTo may write to the group's transform instead of the piece's, so that pose has to be
    // finite as well.
    if (group)
        if (auto pose = checkFinitePose(group->gameObject()); !pose) return vv::fail(pose.reason());
    return SnapReadings{*mine, *theirs, group};
}

} // namespace

SnapSocket::SnapSocket(const SnapSocket& other)
    : Behaviour(other), socketConnectedTo(other.socketConnectedTo), editor_GizmoColour(other.editor_GizmoColour),
      sharedJoint(other.sharedJoint), componentsAddedToParentPieceByJoint(other.componentsAddedToParentPieceByJoint) {
    // Still naming the original's partner means the partner was not cloned along; it points back
    // at the original, so keeping the reference would break link symmetry. The copied coupling
    // list stays until awake, which destroys what it names.
    if (socketConnectedTo && socketConnectedTo.get() == other.socketConnectedTo.get()) {
        socketConnectedTo.reset();
        m_dropCopiedCoupling = true;
    }
}

void SnapSocket::awake() {
    if (!m_dropCopiedCoupling) return;
    m_dropCopiedCoupling = false;
    // Entries can already be gone, hence the null test. The flag was cleared first, so a second
    // call does nothing.
    for (const vv::Ref<vv::Component>& c : componentsAddedToParentPieceByJoint)
        if (c) engine().destroy(*c);
    componentsAddedToParentPieceByJoint.clear();
}

SnapPiece* SnapSocket::parentPiece() const { return gameObject().getComponentInParent<SnapPiece>(); }

SnapGroup* SnapSocket::group() const {
    const SnapPiece* piece = parentPiece();
    return piece ? piece->group() : nullptr;
}

vv::Vector3 SnapSocket::attachPoint() const { return transform().position(); }
vv::Vector3 SnapSocket::outVector() const { return transform().forward(); }
vv::Vector3 SnapSocket::upVector() const { return transform().up(); }

vv::Vector3 SnapSocket::localAttachPoint() const {
    // Without a piece the world value is returned unchanged, as in the two conversions that
    // follow.
    const SnapPiece* piece = parentPiece();
    return piece ? attachPoint() - piece->transform().position() : attachPoint();
}

vv::Vector3 SnapSocket::localAttachPointInParent() const {
    const SnapPiece* piece = parentPiece();
    return piece ? piece->transform().inverseTransformPoint(attachPoint()) : attachPoint();
}

vv::Vector3 SnapSocket::localOutInParent() const {
    const SnapPiece* piece = parentPiece();
    return piece ? piece->transform().inverseTransformDirection(outVector()) : outVector();
}

// Every refusal returns before the first write, so a false result means that neither the socket
// nor a neighbour has moved.
bool SnapSocket::setLocalAttachPointInParent(vv::Vector3 v) {
    SnapPiece* piece = parentPiece();
    if (!finite(v)) {
        vv::log::error("Joinery: refused to move the attach point of " + ToString() + " to " + vv::toString(v));
        return false;
    }
    if (piece) {
        if (auto geometry = checkSocketGeometry(*this); !geometry) {
            vv::log::error("Joinery: refused to move the attach point of " + ToString() + ": " + geometry.reason());
            return false;
        }
    }
    const vv::Vector3 moved = piece ? piece->transform().transformPoint(v) : v;
    // Taken before anything moves, because the shift of the connected pieces is measured from it.
    const vv::Vector3 old = attachPoint();
    if (piece && isConnected()) {
        const std::vector<SnapPiece*> graph = piece->GetAllIndirectlyConnectedPieces();
        for (SnapSocket* sibling : piece->sockets()) {
            if (sibling == this || !sibling->isConnected()) continue;
            const SnapPiece* other = sibling->socketConnectedTo->parentPiece();
            // A second link into the same graph would be pulled apart, since its partner would
            // shift while the sibling socket stays with this piece.
            if (std::find(graph.begin(), graph.end(), other) != graph.end()) {
                vv::log::error(
                    "Cannot directly alter localAttachPointInParent: this socket is on a piece that is MULTIPLY "
                    "connected to the graph; moving this attach point would shift the other objects, and cause one "
                    "or more sibling sockets to shear and become incorrect. Detach one or more sockets first, so "
                    "that I can automatically move everything when you alter the attach point");
                return false;
            }
        }
        // The whole graph takes the socket's world shift: from (1,0,0) to (3,0,0), each connected
        // piece moves by (2,0,0) and the joined attach points still meet.
        for (SnapPiece* other : graph) other->transform().setPosition(other->transform().position() + (moved - old));
    }
    transform().setPosition(moved);
    return true;
}

// The socket's frame is its object's: looking along the out direction with the socket's up is
// its world rotation, and looking back in is that turned half round about its own up. Read
// straight off the rotation, not rebuilt from the two axes, a turn carries no float error of
// its own: a chain as long as a road lands on the same digits as every rebuild of it.
vv::Quaternion SnapSocket::CalculateOutQuaternion() const { return transform().rotation(); }

vv::Quaternion SnapSocket::CalculateInQuaternion() const { return inQuaternion(transform().rotation()); }

vv::Quaternion SnapSocket::CalculateRotationToSnapOntoSocket(const SnapSocket& other,
                                                             vv::Quaternion localPreRotation) const {
    return rotationOnto(other.transform().rotation(), transform().rotation(), localPreRotation);
}

TransformDelta SnapSocket::CalculateChangeForSnapTo(const SnapSocket& target, vv::Quaternion localPreRotation) const {
    const vv::Quaternion r = CalculateRotationToSnapOntoSocket(target, localPreRotation);
    const SnapPiece* piece = parentPiece();
    const vv::Vector3 p = piece ? piece->transform().position() : attachPoint();
    // The turn pivots on p, so the attach point swings before the shift is measured. With p at the
    // origin, the attach point at (0,0,1), a target at (5,0,0) and both sockets unrotated, the
    // half turn carries the point to (0,0,-1) and the shift is (5,0,1). Without a piece the socket
    // is its own pivot.
    return {r, target.attachPoint() - (p + r * (attachPoint() - p))};
}

bool SnapSocket::SnapTo(SnapSocket& stationaryDoor, bool makeConnections, bool removeFromOriginalGroup) {
    const vv::Result<SnapReadings> read = readForSnap(*this, stationaryDoor);
    if (!read) {
        vv::log::error("Joinery: SnapTo refused, nothing moved: " + read.reason());
        return false;
    }
    const auto& [mine, theirs, group] = *read;
    SnapPiece* const piece = mine.piece;
    const vv::Quaternion r = rotationOnto(theirs.rotation, mine.rotation, vv::Quaternion::identity());
    const float degrees = vv::angle(r, vv::Quaternion::identity());
    const float dist = (theirs.attachPoint - mine.attachPoint).length();
    const bool aligned = dist <= kAlignedDistance && degrees <= kAlignedDegrees;
    if (!aligned) {
        const bool sameGroup = group == theirs.piece->group();
        // Moving the shared group would carry the target along, so the piece is unlinked first.
        // Its group is then read again, because unlinking can regroup it. Two pieces without a
        // group also count as the same group here.
        if (sameGroup) piece->DisconnectAllSockets();
        SnapGroup* g = sameGroup ? piece->group() : group;
        if (g) g->ReCenter(piece->transform().position());
        vv::Transform& moved = g ? g->transform() : piece->transform();
        // R is a world rotation: applied to the world rotation, it holds under a turned parent too.
        moved.setRotation(r * moved.rotation());
        // Must follow the rotation: the attach point is read afresh, after the turn has swung it,
        // and the remaining gap becomes the shift.
        moved.setPosition(moved.position() + (stationaryDoor.attachPoint() - attachPoint()));
    }
    // Both sides' geometry was checked above, and a finite move keeps it usable.
    const CheckedPieces checked{piece, theirs.piece};
    // A refused link returns false here, but a move already made is not undone.
    return !makeConnections || connect(stationaryDoor, removeFromOriginalGroup, &checked);
}

bool SnapSocket::ConnectWithoutMoving(SnapSocket& otherSocket, bool removeFromOriginalGroup) {
    return connect(otherSocket, removeFromOriginalGroup, nullptr);
}

// A non-null checked carries pieces whose geometry the caller has verified, so the lookup and the
// checks are skipped. Only this socket's joint is required; the other's may be null and is passed
// on as it is.
bool SnapSocket::connect(SnapSocket& otherSocket, bool removeFromOriginalGroup, const CheckedPieces* checked) {
    if (!sharedJoint) {
        vv::log::error(
            "Joinery: attempted to connect two SnapSockets, at least one of which has no SnapJoint; Socket missing "
            "SnapJoint = " +
            ToString());
        return false;
    }
    SnapPiece* piece = checked ? checked->mine : parentPiece();
    SnapPiece* otherPiece = checked ? checked->theirs : otherSocket.parentPiece();
    if (&otherSocket == this || (piece && piece == otherPiece)) {
        vv::log::error("Joinery: a socket never connects to its own piece; refused " + ToString() + " to " +
                       otherSocket.ToString());
        return false;
    }
    if (!checked) {
        vv::Result<void> usable = checkLinkGeometry(*this);
        if (usable) usable = checkLinkGeometry(otherSocket);
        if (!usable) {
            vv::log::error("Joinery: connection refused: " + usable.reason());
            return false;
        }
    }
    // Reached only after the refusals above, so a rejected request keeps the existing links.
    DisconnectWithoutMoving();
    otherSocket.DisconnectWithoutMoving();
    if (piece && otherPiece) {
        // Drops other links between the same two pieces, leaving the new one as their only
        // connection.
        for (SnapSocket* sibling : piece->sockets()) {
            if (sibling == this || !sibling->isConnected()) continue;
            if (sibling->socketConnectedTo->parentPiece() == otherPiece) sibling->DisconnectWithoutMoving();
        }
    }
    otherSocket.socketConnectedTo = this;
    socketConnectedTo = &otherSocket;
    if (piece && otherPiece) {
        if (removeFromOriginalGroup)
            SnapGroup::JoinByPiece(*otherPiece, *piece);
        else
            SnapGroup::MergeGroups(*otherPiece, *piece);
    }
    // Called last, so the joint finds the references set and the groups updated. Sockets without a
    // piece skip the regrouping but still get this call.
    sharedJoint->DidConnectTo(otherSocket.sharedJoint.get(), *this, otherSocket);
    return true;
}

void SnapSocket::DisconnectWithoutMoving() {
    SnapSocket* partner = socketConnectedTo.get();
    if (!partner) {
        // Clears a reference whose partner has been destroyed.
        socketConnectedTo.reset();
        return;
    }
    // Holding a shared pointer keeps the partner's joint alive through the calls below.
    const std::shared_ptr<SnapJoint> partnerJoint = partner->sharedJoint;
    SnapPiece* partnerPiece = partner->parentPiece();
    // Both ends are cleared before the split, which goes by connectivity and would otherwise still
    // find the pieces joined.
    partner->socketConnectedTo.reset();
    socketConnectedTo.reset();
    if (SnapPiece* piece = parentPiece()) SnapGroup::SplitAfterDisconnect(*piece, partnerPiece);
    // Whichever side was moving when the link was made, its coupling goes with the link.
    if (sharedJoint) sharedJoint->DidDisconnectFrom(partnerJoint.get(), *this, *partner);
    // The second call mirrors the arguments, so each joint gets its own socket first.
    if (partnerJoint) partnerJoint->DidDisconnectFrom(sharedJoint.get(), *partner, *this);
}

bool SnapSocket::CanConnectWith(SnapSocket& other, bool requireBoth) {
    if (!sharedJoint || !other.sharedJoint) {
        vv::log::error("Trying to connect sockets where at least one has NO JOINT set (this socket's joint = " +
                       (sharedJoint ? sharedJoint->ToString() : std::string()) + ", target socket's joint = " +
                       (other.sharedJoint ? other.sharedJoint->ToString() : std::string()) +
                       ") - sockets from an old version of the snapping engine have no joint: assign one");
        return false;
    }
    // Both joints are asked before the answers are combined. If a is true and b false,
    // CanConnectTo accepts the pair, while requireBoth rejects it. Linking does not ask this
    // itself; that is left to the caller.
    const bool a = sharedJoint->CanConnectTo(other.sharedJoint.get(), *this, other);
    const bool b = other.sharedJoint->CanConnectTo(sharedJoint.get(), other, *this);
    return requireBoth ? a && b : a || b;
}

bool SnapSocket::InSameGroup(const SnapSocket& otherSocket) const { return group() == otherSocket.group(); }

// Compares the direct parent objects, not the groups, so pieces without a parent never match.
bool SnapSocket::IsGroupedWith(const SnapSocket& other) const {
    const SnapPiece* mine = parentPiece();
    const SnapPiece* theirs = other.parentPiece();
    if (!mine || !theirs) return false;
    const vv::GameObject* parent = mine->gameObject().parent();
    return parent && parent == theirs->gameObject().parent();
}

std::string SnapSocket::ToString() const {
    const SnapPiece* piece = parentPiece();
    if (!piece) return "Sock[   " + gameObject().name() + "]: outDirection=" + vv::toString(localOutDirection()) + "]";
    return "Sock[" + piece->gameObject().name() + "." + gameObject().name() +
           "]: outDirection=" + vv::toString(localOutDirection()) + ", isConnected=" + boolText(isConnected()) + "]";
}

} // namespace velvane::snapping
