#pragma once
// What the owner of a drag (the component that started it) hears from it.
namespace velvane::snapping {

class SnapPiece;
class SnapSocket;

class IDragActionSource {
public:
    virtual ~IDragActionSource() = default;
    // The drag ended (released, snapped or not).
    virtual void DropCompletedOrCancelled() = 0;
    // The ghost has just jumped from following the pointer into a snapped pose.
    virtual void SnappedOntoButNotDroppedYet(SnapSocket& localSocket, SnapPiece* pieceSnappedOnto,
                                             SnapSocket& socketSnappedOnto) = 0;
};

} // namespace velvane::snapping
