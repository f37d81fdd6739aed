/*
 * Tests a pair of sockets against the conditions for snapping one by one and words the first that
 * fails. Joints come first, then existing links, then shared piece or group, and distance last, so
 * a pair reported as too far has passed all the other tests.
 */
#include "snapping/ExplainFit.h"

#include "platform/core/GameObject.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"
#include "snapping/SnapText.h"

namespace velvane::snapping {

namespace {

// Only for a socket that has a partner, as the partner's name is read unconditionally; its piece
// may be missing and is then left out.
std::string linkedText(const SnapSocket& s) {
    const SnapSocket* partner = s.socketConnectedTo.get();
    const SnapPiece* piece = partner ? partner->parentPiece() : nullptr;
    return partner->gameObject().name() + (piece ? " of " + piece->gameObject().name() : std::string());
}

} // namespace

std::string explainFit(SnapSocket& moving, SnapSocket& stationary, float maxDistance) {
    const std::string m = "\"" + moving.gameObject().name() + "\"";
    const std::string s = "\"" + stationary.gameObject().name() + "\"";
    if (!moving.sharedJoint) return m + " has no joint";
    if (!stationary.sharedJoint) return s + " has no joint";
    // Each joint is asked in turn with its own socket first, because one may accept what the other
    // refuses.
    if (!moving.sharedJoint->CanConnectTo(stationary.sharedJoint.get(), moving, stationary))
        return m + "'s " + moving.sharedJoint->ToString() + " refuses " + s + "'s " + stationary.sharedJoint->ToString();
    if (!stationary.sharedJoint->CanConnectTo(moving.sharedJoint.get(), stationary, moving))
        return s + "'s " + stationary.sharedJoint->ToString() + " refuses " + m + "'s " + moving.sharedJoint->ToString();
    if (moving.isConnected()) return m + " is linked to " + linkedText(moving);
    if (stationary.isConnected()) return s + " is linked to " + linkedText(stationary);
    const SnapPiece* mp = moving.parentPiece();
    const SnapPiece* sp = stationary.parentPiece();
    if (mp && mp == sp) return m + " and " + s + " are on the same piece";
    // The group must exist: two loose pieces both have a null group and would otherwise count as
    // grouped together.
    if (mp && sp && mp->group() && mp->group() == sp->group()) return m + " and " + s + " are in the same group";
    const float d = vv::distance(moving.attachPoint(), stationary.attachPoint());
    // Strictly below the limit fits, as in UpdateDrag: 5 apart with a limit of 5 is reported.
    // Written negated so that a NaN distance is reported too.
    if (!(d < maxDistance)) return m + " is " + floatText(d) + " from " + s + ", the limit is " + floatText(maxDistance);
    return {};
}

} // namespace velvane::snapping
