#pragma once
// The socket graph checked against where the sockets stand, for the gizmo view and for tests:
// a link whose two sockets no longer meet, and two free sockets of different pieces that meet
// and could link but are not linked. Sockets meet as SnapTo leaves them: attach points within
// 0.01 world units, and facing each other with equal ups within 0.1°. Reads the active and the
// kept scene; each fault once: the links apart in scene order, then the free pairs that meet.
#include <string>
#include <vector>

namespace vv {
class Engine;
} // namespace vv

namespace velvane::snapping {

class SnapSocket;

struct GraphFault {
    enum class Kind { LinkApart, MeetUnlinked };
    Kind kind;
    SnapSocket* a;
    SnapSocket* b;
    std::string text;
};

bool socketsMeet(const SnapSocket& a, const SnapSocket& b);
std::vector<GraphFault> checkSocketGraph(const vv::Engine& engine);

} // namespace velvane::snapping
