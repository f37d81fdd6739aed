/*
 * Compares the links between sockets with their positions in a single scan followed by a sweep.
 * The scan tests linked sockets against their partners straight away and sets the free ones aside;
 * the sweep then looks for free pairs that stand together. Both stages judge by socketsMeet, and
 * the result is a list of faults, with no link changed here.
 */
#include "snapping/SnapGraphCheck.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping {

namespace {

constexpr float kMeetDistance = 0.01f;
constexpr float kMeetDegrees = 0.1f;

std::string pairText(const char* what, const SnapSocket& a, const SnapSocket& b) {
    return std::string(what) + ": " + a.ToString() + " and " + b.ToString() + ", " +
           vv::toString(a.attachPoint()) + " to " + vv::toString(b.attachPoint());
}

} // namespace

// Both limits are inclusive and both must hold: sockets 0.005 apart but turned by 1° do not meet.
bool socketsMeet(const SnapSocket& a, const SnapSocket& b) {
    return vv::distance(a.attachPoint(), b.attachPoint()) <= kMeetDistance &&
           vv::angle(a.CalculateRotationToSnapOntoSocket(b), vv::Quaternion::identity()) <= kMeetDegrees;
}

std::vector<GraphFault> checkSocketGraph(const vv::Engine& engine) {
    std::vector<GraphFault> faults;
    std::vector<SnapSocket*> free;
    for (const SnapPiece* piece : engine.findObjectsOfType<SnapPiece>()) {
        for (SnapSocket* s : piece->sockets()) {
            SnapSocket* partner = s->socketConnectedTo.get();
            if (!partner) {
                free.push_back(s);
                continue;
            }
            // Each link once: from the socket met first.
            if (std::find_if(faults.begin(), faults.end(), [&](const GraphFault& f) { return f.a == partner; }) !=
                faults.end())
                continue;
            // Only reported links are remembered, so a link that passes here is measured again
            // from its other socket.
            if (!socketsMeet(*s, *partner))
                faults.push_back({GraphFault::Kind::LinkApart, s, partner, pairText("linked sockets apart", *s, *partner)});
        }
    }
    // Free sockets near each other: swept along x, each compared with those within reach.
    std::vector<SnapSocket*> byX = free;
    // The sort works on a copy because free must keep the scene order for the reports below.
    std::stable_sort(byX.begin(), byX.end(),
                     [](const SnapSocket* p, const SnapSocket* q) { return p->attachPoint().x < q->attachPoint().x; });
    for (size_t i = 0; i < byX.size(); ++i) {
        for (size_t j = i + 1; j < byX.size(); ++j) {
            SnapSocket& a = *byX[i];
            SnapSocket& b = *byX[j];
            // With the list sorted by x, each later socket is at least as far away, so the inner
            // loop can stop. For x = 0, 0.005 and 0.5, the first socket is compared with the
            // second only.
            if (!(b.attachPoint().x - a.attachPoint().x <= kMeetDistance)) break;
            if (a.parentPiece() == b.parentPiece() || !socketsMeet(a, b)) continue;
            // Standing together is a fault only where a link would be possible, so both sockets
            // need a joint and must accept each other.
            if (!a.sharedJoint || !b.sharedJoint || !a.CanConnectWith(b, false)) continue;
            // Reported in the order the sockets stand in the scene.
            const bool aFirst = std::find(free.begin(), free.end(), &a) < std::find(free.begin(), free.end(), &b);
            SnapSocket& first = aFirst ? a : b;
            SnapSocket& second = aFirst ? b : a;
            faults.push_back({GraphFault::Kind::MeetUnlinked, &first, &second,
                              pairText("free sockets meet unlinked", first, second)});
        }
    }
    return faults;
}

} // namespace velvane::snapping
