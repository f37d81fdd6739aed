#pragma once
// Joint assets: shared data that sockets refer to (SnapSocket::sharedJoint). An asset decides
// which partner sockets its sockets accept and what a connection does to the physics of the
// two pieces. Assets are made once and shared by any number of sockets, also across clones:
// cloning a piece copies the reference, never the asset. The base kind accepts only partners
// whose asset has exactly the same kind and adds no physics.
#include <string>

namespace velvane::snapping {

class SnapSocket;

class SnapJoint {
public:
    SnapJoint() = default;
    SnapJoint(const SnapJoint&) = delete;
    SnapJoint& operator=(const SnapJoint&) = delete;
    virtual ~SnapJoint() = default;

    // One line describing the kind.
    virtual std::string description() const;
    // Whether this asset accepts a partner socket whose asset is otherJoint (may be null).
    virtual bool CanConnectTo(const SnapJoint* otherJoint, SnapSocket& movingPieceSocket,
                              SnapSocket& stationaryPieceSocket) const;
    // Called on the moving socket's asset right after two sockets were linked.
    virtual void DidConnectTo(const SnapJoint* other, SnapSocket& movingPieceSocket, SnapSocket& stationaryPieceSocket);
    // Called on a disconnecting socket's asset right after its link was cleared; the
    // disconnecting socket comes in the moving role.
    virtual void DidDisconnectFrom(const SnapJoint* other, SnapSocket& movingPieceSocket,
                                   SnapSocket& stationaryPieceSocket);

    // The asset's text form: its kind's name.
    virtual std::string ToString() const;
};

// Accepts only sockets that refer to this very asset.
class SelfMatchingJoint : public SnapJoint {
public:
    bool CanConnectTo(const SnapJoint* otherJoint, SnapSocket& movingPieceSocket,
                      SnapSocket& stationaryPieceSocket) const override;
    std::string ToString() const override;
};

// Accepts every partner.
class UniversalJoint : public SnapJoint {
public:
    std::string description() const override;
    bool CanConnectTo(const SnapJoint* otherJoint, SnapSocket& movingPieceSocket,
                      SnapSocket& stationaryPieceSocket) const override;
    std::string ToString() const override;
};

} // namespace velvane::snapping
