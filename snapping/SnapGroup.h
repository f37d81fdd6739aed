#pragma once
// A group of snapped pieces moved as one: the component on an object whose descendants are the
// pieces. Membership is the hierarchy alone (a piece belongs to the nearest group above it).
// The static operations are the regrouping steps of connecting and disconnecting sockets.
// Main thread only.
#include <vector>

#include "platform/core/Component.h"
#include "snapping/ISnapObject.h"

namespace velvane::snapping {

class SnapPiece;

enum class ShowConnectedSocketsMode { OnlyWhenSelected = 0, Always = 1, Never = 2 };

class SnapGroup : public vv::Behaviour<SnapGroup>, public ISnapObject {
public:
    ShowConnectedSocketsMode editorShowConnections = ShowConnectedSocketsMode::Always;

    // Every active piece on this object and below it, in hierarchy order.
    std::vector<SnapPiece*> pieces() const;
    // The pieces' sockets in piece order.
    std::vector<SnapSocket*> sockets() const;
    SnapGroup* group() { return this; }
    vv::Bounds roomBounds() const { return AggregatedBounds(); }

    vv::Bounds AggregatedBounds() const override;
    SnapSocket* GetFirstSocketNamed(std::string_view sname) const override;
    SnapGroup* GetGroup() const override { return const_cast<SnapGroup*>(this); }
    int CountUnconnectedSockets() const override;
    int CountTotalSockets() const override;
    std::vector<SnapSocket*> GetAllUnconnectedSockets() const override;
    std::vector<SnapSocket*> GetAllConnectedSockets() const override;
    // Disconnects every socket connected when called; each may split the group.
    void DisconnectAllSockets() override;
    bool HasSocketAvailableToConnectTo(SnapSocket& otherSocket) const override;
    std::vector<SnapSocket*> GetAllSocketsAvailableFor(SnapSocket& otherSocket) const override;
    SnapSocket* GetFirstAvailableSocketForSocket(SnapSocket& otherSocket) const override;
    SnapSocket* GetFirstUnconnectedSocket() const override;

    std::vector<vv::Bounds> CongregatedBounds() const;
    // Puts the group's origin at newCenter (world) without moving its children.
    void ReCenter(vv::Vector3 newCenter);
    // Re-centres on the mean world position of the direct children (any objects).
    void CentreOnChildren();
    // Drops every socket and piece below and makes the group's object one piece without
    // sockets; the group component goes.
    void BakeIntoSinglePiece();

    // "SnapGroup (SnapGroup)".
    std::string ToString() const;

    // A new group object "SnapGroup" made at the world origin, then put under parent keeping
    // its world position.
    static SnapGroup& Create(vv::GameObject* parent);
    // Connecting by piece: both pieces alone into the stationary piece's group (made when it
    // has none), centred.
    static void JoinByPiece(SnapPiece& stationary, SnapPiece& moving);
    // Connecting with groups: both sides' whole groups into one, centred; an emptied group
    // object without children is destroyed.
    static void MergeGroups(SnapPiece& stationary, SnapPiece& moving);
    // After p's socket was unlinked from q's: p leaves with what it can still reach.
    static void SplitAfterDisconnect(SnapPiece& p, SnapPiece* q);

private:
    // Moves the group's origin to a point given in its own frame, the children staying put.
    void shiftOrigin(vv::Vector3 localPoint);
};

} // namespace velvane::snapping
