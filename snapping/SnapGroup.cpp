/*
 * Answers socket queries for a whole group by asking its pieces in turn, and carries out the
 * regrouping that follows connecting and disconnecting. Membership is not stored: pieces()
 * searches the hierarchy on each call, so a change of parent takes effect at once and returned
 * lists are snapshots. Joining and merging re-parent the pieces and then re-centre the group,
 * while splitting moves the separated pieces into a new group or out of groups altogether. Groups
 * can be created or destroyed on the way, so a pointer to one should not be kept across these
 * steps.
 */
#include "snapping/SnapGroup.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping {

namespace {

// Calls each once per piece and joins the results, so the outcome is ordered by piece first and by
// socket within the piece.
template <class Each>
std::vector<SnapSocket*> concatenated(const std::vector<SnapPiece*>& pieces, Each each) {
    std::vector<SnapSocket*> all;
    for (const SnapPiece* p : pieces) {
        const std::vector<SnapSocket*> part = each(*p);
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace

// The queries below start from this list, so a piece whose component is disabled drops out of
// their counts, bounds and searches.
std::vector<SnapPiece*> SnapGroup::pieces() const {
    std::vector<SnapPiece*> found = gameObject().getComponentsInChildren<SnapPiece>();
    std::erase_if(found, [](const SnapPiece* p) { return !p->enabled(); });
    return found;
}

std::vector<SnapSocket*> SnapGroup::sockets() const {
    return concatenated(pieces(), [](const SnapPiece& p) { return p.sockets(); });
}

vv::Bounds SnapGroup::AggregatedBounds() const {
    const std::vector<SnapPiece*> all = pieces();
    if (all.empty()) return {};
    // The box starts from the first piece rather than from a default box, so only the pieces shape
    // it.
    vv::Bounds box = all.front()->AggregatedBounds();
    for (size_t i = 1; i < all.size(); ++i) box.encapsulate(all[i]->AggregatedBounds());
    return box;
}

SnapSocket* SnapGroup::GetFirstSocketNamed(std::string_view sname) const {
    for (const SnapPiece* p : pieces())
        if (SnapSocket* s = p->GetFirstSocketNamed(sname)) return s;
    return nullptr;
}

int SnapGroup::CountUnconnectedSockets() const {
    int n = 0;
    for (const SnapPiece* p : pieces()) n += p->CountUnconnectedSockets();
    return n;
}

int SnapGroup::CountTotalSockets() const {
    int n = 0;
    for (const SnapPiece* p : pieces()) n += p->CountTotalSockets();
    return n;
}

std::vector<SnapSocket*> SnapGroup::GetAllUnconnectedSockets() const {
    return concatenated(pieces(), [](const SnapPiece& p) { return p.GetAllUnconnectedSockets(); });
}

std::vector<SnapSocket*> SnapGroup::GetAllConnectedSockets() const {
    return concatenated(pieces(), [](const SnapPiece& p) { return p.GetAllConnectedSockets(); });
}

// Loops over a list taken before the first disconnect. Asking again in between would miss sockets
// whose pieces have since been split off into another group.
void SnapGroup::DisconnectAllSockets() {
    for (SnapSocket* s : GetAllConnectedSockets()) s->DisconnectWithoutMoving();
}

bool SnapGroup::HasSocketAvailableToConnectTo(SnapSocket& otherSocket) const {
    return GetFirstAvailableSocketForSocket(otherSocket) != nullptr;
}

std::vector<SnapSocket*> SnapGroup::GetAllSocketsAvailableFor(SnapSocket& otherSocket) const {
    return concatenated(pieces(), [&](const SnapPiece& p) { return p.GetAllSocketsAvailableFor(otherSocket); });
}

SnapSocket* SnapGroup::GetFirstAvailableSocketForSocket(SnapSocket& otherSocket) const {
    for (const SnapPiece* p : pieces())
        if (SnapSocket* s = p->GetFirstAvailableSocketForSocket(otherSocket)) return s;
    return nullptr;
}

SnapSocket* SnapGroup::GetFirstUnconnectedSocket() const {
    for (const SnapPiece* p : pieces())
        if (SnapSocket* s = p->GetFirstUnconnectedSocket()) return s;
    return nullptr;
}

std::vector<vv::Bounds> SnapGroup::CongregatedBounds() const {
    std::vector<vv::Bounds> boxes;
    for (const SnapPiece* p : pieces()) boxes.push_back(p->AggregatedBounds());
    return boxes;
}

void SnapGroup::ReCenter(vv::Vector3 newCenter) { shiftOrigin(transform().inverseTransformPoint(newCenter)); }

void SnapGroup::CentreOnChildren() {
    const size_t count = gameObject().childCount();
    // Without children there is no mean, and the division below would be by zero.
    if (count == 0) return;
    // The mean of the children's world positions is the group's image of their local mean.
    vv::Vector3 sum;
    for (size_t i = 0; i < count; ++i) sum += gameObject().child(i).transform().localPosition();
    shiftOrigin(sum / static_cast<float>(count));
}

void SnapGroup::shiftOrigin(vv::Vector3 localPoint) {
    // The children stay where they are in the world: in the group's frame they all shift back
    // by the same amount, so no child's world pose is worked out (a group of n takes n steps).
    const vv::Vector3 newCenter = transform().transformPoint(localPoint);
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        vv::Transform& child = gameObject().child(i).transform();
        child.setLocalPosition(child.localPosition() - localPoint);
    }
    // The target was worked out before this move because transformPoint depends on the position
    // that changes here. In an unscaled, unturned group with children at local x 0, 2 and 7, the
    // mean is 3: the children become -3, -1 and 4, and moving the origin by 3 puts them back where
    // they were.
    transform().setPosition(newCenter);
}

void SnapGroup::BakeIntoSinglePiece() {
    vv::Engine& e = engine();
    // Taken once at the start, since disconnecting can move pieces out of the group and a later
    // search would not find them.
    const std::vector<SnapPiece*> all = pieces();
    // All links are cleared before the first socket is destroyed, so no link is left to a
    // destroyed socket while the rest are still being undone.
    for (SnapPiece* p : all) p->DisconnectAllSockets();
    for (SnapPiece* p : all) {
        // Disconnecting splits the group; the baked piece keeps every piece's geometry.
        if (p->group() != this) p->gameObject().setParent(&gameObject(), true);
        for (SnapSocket* s : p->sockets()) e.destroyImmediate(s->gameObject());
        if (vv::GameObject* holder = p->gameObject().find("Sockets")) e.destroyImmediate(*holder);
        // Only the piece component goes; its object stays, and with it the geometry.
        e.destroyImmediate(*p);
    }
    gameObject().addComponent<SnapPiece>();
    // Must stay last, as no member may be touched once this component is destroyed.
    e.destroyImmediate(*this);
}

std::string SnapGroup::ToString() const { return gameObject().name() + " (SnapGroup)"; }

SnapGroup& SnapGroup::Create(vv::GameObject* parent) {
    vv::GameObject& object = vv::Engine::current().createObject("SnapGroup");
    if (parent) object.setParent(parent, true);
    return object.addComponent<SnapGroup>();
}

void SnapGroup::JoinByPiece(SnapPiece& stationary, SnapPiece& moving) {
    SnapGroup* g = stationary.group();
    // The new group is created under the stationary piece's present parent, so it takes that
    // piece's place in the hierarchy. The parent has to be read before the piece is moved below.
    if (!g) g = &Create(stationary.gameObject().parent());
    stationary.gameObject().setParent(&g->gameObject(), true);
    moving.gameObject().setParent(&g->gameObject(), true);
    g->CentreOnChildren();
}

// The stationary side's group survives if there is one, otherwise the moving side's, otherwise a
// new one. With the stationary piece in group A and the moving piece in group B, B's pieces move
// into A; with only the moving piece grouped, the stationary piece joins B.
void SnapGroup::MergeGroups(SnapPiece& stationary, SnapPiece& moving) {
    SnapGroup* const movingGroup = moving.group();
    SnapGroup* const stationaryGroup = stationary.group();
    SnapGroup* g = stationaryGroup ? stationaryGroup : movingGroup;
    if (!g) g = &Create(stationary.gameObject().parent());
    const auto bringIn = [g](SnapGroup* former, SnapPiece& piece) {
        // The side that already belongs to the surviving group has nothing to move, which also
        // covers two pieces that share a group.
        if (former == g) return;
        // A side without a group brings just its own piece. The list is fixed before re-parenting,
        // which would otherwise shrink it step by step.
        const std::vector<SnapPiece*> members = former ? former->pieces() : std::vector<SnapPiece*>{&piece};
        for (SnapPiece* p : members) p->gameObject().setParent(&g->gameObject(), true);
        // Only an object left with nothing at all goes: inactive pieces and other children stay.
        if (former && former->gameObject().childCount() == 0)
            vv::Engine::current().destroyImmediate(former->gameObject());
    };
    bringIn(movingGroup, moving);
    bringIn(stationaryGroup, stationary);
    g->CentreOnChildren();
}

// Expects the link to be cleared already, since it follows the links that remain. In a chain
// x-p-q-y cut between p and q, p still reaches x, so both go to a new group and q and y stay in
// the old one. In a ring p still reaches q the other way round, and nothing changes.
void SnapGroup::SplitAfterDisconnect(SnapPiece& p, SnapPiece* q) {
    const std::vector<SnapPiece*> reachable = p.GetAllIndirectlyConnectedPieces();
    if (q && std::find(reachable.begin(), reachable.end(), q) != reachable.end()) return;
    // A piece with no links left needs no group of its own.
    if (reachable.empty()) {
        p.MoveToGroup(nullptr);
        return;
    }
    // Read before p moves, so that the new group can be placed beside the old one.
    SnapGroup* old = p.group();
    SnapGroup& fresh = Create(old ? old->gameObject().parent() : nullptr);
    p.MoveToGroup(&fresh);
    for (SnapPiece* other : reachable) other->MoveToGroup(&fresh);
}

} // namespace velvane::snapping
