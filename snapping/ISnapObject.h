#pragma once
// What pieces and groups share, so that a drag treats one piece and a whole group alike. Every
// list is new on each call, in socket order (a group: its pieces' sockets in piece order).
#include <string_view>
#include <vector>

#include "platform/math/Geometry.h"

namespace velvane::snapping {

class SnapGroup;
class SnapSocket;

class ISnapObject {
public:
    virtual ~ISnapObject() = default;

    virtual vv::Bounds AggregatedBounds() const = 0;
    virtual SnapSocket* GetFirstSocketNamed(std::string_view sname) const = 0;
    virtual SnapGroup* GetGroup() const = 0;
    virtual int CountUnconnectedSockets() const = 0;
    virtual int CountTotalSockets() const = 0;
    virtual std::vector<SnapSocket*> GetAllUnconnectedSockets() const = 0;
    virtual std::vector<SnapSocket*> GetAllConnectedSockets() const = 0;
    virtual void DisconnectAllSockets() = 0;
    // Free sockets that accept otherSocket with both joint assets agreeing.
    virtual bool HasSocketAvailableToConnectTo(SnapSocket& otherSocket) const = 0;
    virtual std::vector<SnapSocket*> GetAllSocketsAvailableFor(SnapSocket& otherSocket) const = 0;
    virtual SnapSocket* GetFirstAvailableSocketForSocket(SnapSocket& otherSocket) const = 0;
    virtual SnapSocket* GetFirstUnconnectedSocket() const = 0;
};

} // namespace velvane::snapping
