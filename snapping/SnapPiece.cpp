/*
 * Finds, filters, measures and creates the sockets of one piece, and follows their links to other
 * pieces. Sockets are read from the hierarchy on each call through forEachSocket, so there is no
 * cached list to keep in step, and the order found there decides ties and which socket counts as
 * first. Availability queries share one condition: the socket is free and CanConnectWith accepts
 * the other one. The two nearest-socket searches share one routine and differ in how they measure
 * distance. The link walks rest on GetAllDirectlyConnectedPieces, and SnapGroup uses them to
 * decide what leaves a group after a disconnect.
 */
#include "snapping/SnapPiece.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapEngineFixes.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapSocket.h"
#include "snapping/SnapText.h"

namespace velvane::snapping {

namespace {

// Starting value of the shortest-distance searches and therefore also their range: a candidate at
// 9999 or more never replaces it.
constexpr float kNoDistance = 9999;
constexpr std::string_view kHolderName = "Sockets";

// Looks at direct children only and returns the first with the exact name, or null when there is
// none.
vv::GameObject* holderOf(const vv::GameObject& piece) {
    // By index: the drag asks every piece of the scene for its sockets every frame.
    for (size_t i = 0; i < piece.childCount(); ++i)
        if (piece.child(i).name() == kHolderName) return &piece.child(i);
    return nullptr;
}

} // namespace

void SnapPiece::awake() {
    // A piece that already has a holder keeps it along with its sockets; a second one would never
    // be read, since holderOf returns the first.
    if (!holderOf(gameObject())) {
        vv::GameObject& holder = engine().createObject(std::string(kHolderName));
        holder.setParent(&gameObject(), false);
        // With an identity local pose, a position given in the holder's frame is the same in the
        // piece's frame.
        holder.transform().setLocalPosition(vv::Vector3::zero());
        holder.transform().setLocalRotation(vv::Quaternion::identity());
        holder.transform().setLocalScale(vv::Vector3::one());
    }
    // Debug colours come from a source of their own: drawing must not shift the game's random draws.
    thread_local vv::Random colours(0xC0105); // engines on other threads draw their own
    editor_DebugColour = vv::Color::fromHSV(colours.value(), 0.8f, 0.9f);
    // Zero means that no scale was chosen, so any other value set beforehand is kept.
    if (editor_ScaleSockets == 0) editor_ScaleSockets = JoineryScene::sceneData().socketMeshDefaultScale;
}

// With a holder, only its direct children are visited, with at most one socket each, and sockets
// elsewhere under the piece are ignored. Without one, the whole subtree is searched. The holder is
// walked by live index, so visit must not add, remove or re-parent sockets.
template <class Visit>
void SnapPiece::forEachSocket(Visit visit) const {
    if (const vv::GameObject* holder = holderOf(gameObject())) {
        for (size_t i = 0; i < holder->childCount(); ++i)
            if (SnapSocket* s = holder->child(i).getComponent<SnapSocket>()) visit(*s);
        return;
    }
    for (SnapSocket* s : gameObject().getComponentsInChildren<SnapSocket>(true)) visit(*s);
}

// Returns a list of its own, which callers can loop over while they change links or destroy
// sockets.
std::vector<SnapSocket*> SnapPiece::sockets() const {
    std::vector<SnapSocket*> found;
    forEachSocket([&](SnapSocket& s) { found.push_back(&s); });
    return found;
}

SnapGroup* SnapPiece::group() const { return gameObject().getComponentInParent<SnapGroup>(); }

template <class Keep>
std::vector<SnapSocket*> SnapPiece::socketsWhere(Keep keep) const {
    std::vector<SnapSocket*> found;
    forEachSocket([&](SnapSocket& s) {
        if (keep(s)) found.push_back(&s);
    });
    return found;
}

vv::Bounds SnapPiece::AggregatedBounds() const {
    // The box starts at the piece's own position, so it contains that point even when the
    // colliders lie elsewhere. Colliders that are off do not count, including those switched off
    // by ghosting.
    vv::Bounds box{transform().position(), {}};
    for (const vv::Collider* c : gameObject().getComponentsInChildren<vv::Collider>())
        if (c->isActiveAndEnabled()) box.encapsulate(c->bounds());
    return box;
}

SnapSocket* SnapPiece::GetFirstSocketNamed(std::string_view sname) const {
    for (SnapSocket* s : sockets())
        if (s->gameObject().name() == sname) return s;
    return nullptr;
}

int SnapPiece::CountUnconnectedSockets() const { return static_cast<int>(GetAllUnconnectedSockets().size()); }

int SnapPiece::CountTotalSockets() const { return static_cast<int>(sockets().size()); }

std::vector<SnapSocket*> SnapPiece::GetAllUnconnectedSockets() const {
    return socketsWhere([](const SnapSocket& s) { return !s.isConnected(); });
}

std::vector<SnapSocket*> SnapPiece::GetAllConnectedSockets() const {
    return socketsWhere([](const SnapSocket& s) { return s.isConnected(); });
}

void SnapPiece::DisconnectAllSockets() {
    // The connected sockets are collected first because each call changes the very state that the
    // filter tests.
    for (SnapSocket* s : GetAllConnectedSockets()) s->DisconnectWithoutMoving();
}

bool SnapPiece::HasSocketAvailableToConnectTo(SnapSocket& otherSocket) const {
    return GetFirstAvailableSocketForSocket(otherSocket) != nullptr;
}

std::vector<SnapSocket*> SnapPiece::GetAllSocketsAvailableFor(SnapSocket& otherSocket) const {
    std::vector<SnapSocket*> found;
    AppendSocketsAvailableFor(otherSocket, found);
    return found;
}

// Adds to found without clearing it, so one vector can gather the sockets of many pieces.
void SnapPiece::AppendSocketsAvailableFor(SnapSocket& otherSocket, std::vector<SnapSocket*>& found) const {
    forEachSocket([&](SnapSocket& s) {
        if (!s.isConnected() && s.CanConnectWith(otherSocket, true)) found.push_back(&s);
    });
}

// Applies the same test as AppendSocketsAvailableFor but stops at the first match, which spares
// the remaining compatibility checks.
SnapSocket* SnapPiece::GetFirstAvailableSocketForSocket(SnapSocket& otherSocket) const {
    for (SnapSocket* s : sockets())
        if (!s->isConnected() && s->CanConnectWith(otherSocket, true)) return s;
    return nullptr;
}

SnapSocket* SnapPiece::GetFirstUnconnectedSocket() const {
    for (SnapSocket* s : sockets())
        if (!s->isConnected()) return s;
    return nullptr;
}

// Draws from the shared random source, so a call with a non-empty list advances the sequence that
// other users of that source see. An empty list returns null before any draw.
SnapSocket* SnapPiece::randomOf(const std::vector<SnapSocket*>& list) const {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(vv::Random::shared().range(0, static_cast<int>(list.size())))];
}

SnapSocket* SnapPiece::GetRandomSocket() const { return randomOf(sockets()); }
SnapSocket* SnapPiece::GetRandomUnconnectedSocket() const { return randomOf(GetAllUnconnectedSockets()); }
SnapSocket* SnapPiece::GetRandomAvailableSocket(SnapSocket& otherSocket) const {
    return randomOf(GetAllSocketsAvailableFor(otherSocket));
}

// Two pieces joined by several links are listed once. The piece itself can appear too, if two of
// its own sockets are linked together, so the walk below has to exclude it.
std::vector<SnapPiece*> SnapPiece::GetAllDirectlyConnectedPieces() const {
    std::vector<SnapPiece*> found;
    for (SnapSocket* s : sockets()) {
        const SnapSocket* partner = s->socketConnectedTo.get();
        SnapPiece* piece = partner ? partner->parentPiece() : nullptr;
        if (piece && std::find(found.begin(), found.end(), piece) == found.end()) found.push_back(piece);
    }
    return found;
}

// Collects what can be reached over any number of links, without the starting piece. In a ring
// A-B-C-A, a call on A goes to B and from there to C, where A is excluded; back in A's loop, C is
// already listed, so the result is B, C.
std::vector<SnapPiece*> SnapPiece::GetAllIndirectlyConnectedPieces() const {
    std::vector<SnapPiece*> connected;
    for (SnapPiece* next : GetAllDirectlyConnectedPieces())
        if (next != this && std::find(connected.begin(), connected.end(), next) == connected.end())
            next->GetAllIndirectlyConnectedPieces(connected, this);
    return connected;
}

void SnapPiece::GetAllIndirectlyConnectedPieces(std::vector<SnapPiece*>& connected, const SnapPiece* rootPieceToExclude) {
    // The piece enters the list before the walk goes deeper. The list doubles as the record of
    // visited pieces, and without this order a ring of links would recurse for ever.
    connected.push_back(this);
    for (SnapPiece* next : GetAllDirectlyConnectedPieces())
        if (next != rootPieceToExclude && std::find(connected.begin(), connected.end(), next) == connected.end())
            next->GetAllIndirectlyConnectedPieces(connected, rootPieceToExclude);
}

void SnapPiece::MoveToGroup(SnapGroup* newGroup) {
    SnapGroup* current = group();
    // Also covers the case where both are null, so current is known to be set when newGroup is
    // null further down. Leaving a group puts the piece under the group's parent, next to the
    // group object.
    if (newGroup == current) return;
    if (newGroup)
        gameObject().setParent(&newGroup->gameObject(), true);
    else
        gameObject().setParent(current->gameObject().parent(), true);
}

// Looks for the closest free socket that accepts target, with distanceTo supplying the measure;
// limit is in the same unit, world units for one caller and pixels for the other.
SnapSocket* SnapPiece::nearest(SnapSocket& target, float limit, bool showDebugMessages, const SearchLines& lines,
                               const std::string& pointText, const auto& distanceTo) const {
    SnapSocket* best = nullptr;
    float bestDistance = kNoDistance;
    // The two counters feed only the debug message and have no part in the choice.
    int connected = 0;
    int incompatible = 0;
    for (SnapSocket* s : sockets()) {
        if (s->isConnected()) {
            ++connected;
        } else if (s->CanConnectWith(target, true)) {
            const float d = distanceTo(*s);
            // The strict comparison lets the earlier socket win a tie.
            if (d < bestDistance) {
                best = s;
                bestDistance = d;
            }
        } else {
            ++incompatible;
        }
    }
    // A limit of 0 means any distance, and the limit itself is still accepted. With the best
    // socket at 0.7, a limit of 0.5 gives null, while 0.7 and 0 both return it. When no socket
    // qualified, best is null whatever the limit.
    const bool accepted = limit == 0 || limit >= bestDistance;
    if (showDebugMessages) {
        vv::log::info(std::string(lines.counts) + "On current room under cursor, num CANT connect to = " + std::to_string(incompatible) +
                      ", num already connected = " + std::to_string(connected));
        if (!accepted)
            vv::log::info(std::string(lines.tooFar) + "shortest distance from point " + pointText +
                          " to an unconnected socket on piece " + ToString() +
                          " is too far away to be returned = " + floatText(bestDistance));
    }
    return accepted ? best : nullptr;
}

SnapSocket* SnapPiece::NearestUnconnectedSocket(vv::Vector3 startPoint, float maxDistanceAllowedOrZeroForAny,
                                                SnapSocket& socketToConnectTo, bool showDebugMessages) const {
    const auto distanceTo = [&](const SnapSocket& s) { return vv::distance(startPoint, s.attachPoint()); };
    return nearest(socketToConnectTo, maxDistanceAllowedOrZeroForAny, showDebugMessages,
                   {"Joinery: ", "Joinery: NearestUnconnectedSocket: "}, vv::toString(startPoint), distanceTo);
}

SnapSocket* SnapPiece::NearestUnconnectedSocketScreenSpace(vv::Vector2 screenPoint, const vv::Camera& cam,
                                                           float maxPixelsSeparationAllowedOrZeroForAny,
                                                           SnapSocket& socketToConnectTo, bool showDebugMessages) const {
    // Measures on the screen, with depth dropped, so a distant socket under the cursor beats a
    // near one a few pixels off.
    const auto distanceTo = [&](const SnapSocket& s) {
        return vv::distance(screenPoint, vv::toVector2(cam.worldToScreenPoint(s.attachPoint())));
    };
    return nearest(socketToConnectTo, maxPixelsSeparationAllowedOrZeroForAny, showDebugMessages,
                   {"Joinery: NearestUnconnectedSocketScreenSpace: ", "Joinery: NearestUnconnectedSocketScreenSpace: "},
                   vv::toString(screenPoint), distanceTo);
}

// Works in two passes: the first picks the closest piece that qualifies, the second gathers all
// hits on that piece. A closer piece without a fitting socket does not block the ray: with one at
// distance 2 that has none free and one at 5 that fits, the second is returned.
SnapPiece* SnapPiece::FirstSnapPieceAlongRayWithAvailableSockets(const vv::Ray& ray,
                                                                 std::vector<vv::RaycastHit>& nearestPieceHits,
                                                                 SnapSocket* socketToConnectTo) const {
    // Cleared before the search, so the list is empty whenever null is returned.
    nearestPieceHits.clear();
    SnapPiece* result = nullptr;
    float bestDistance = kNoDistance;
    for (const vv::RaycastHit& hit : vv::Physics::raycastAll(ray)) {
        SnapPiece* owner = SnapEngineFixes::firstComponentOnAncestor<SnapPiece>(hit.collider->gameObject());
        // This piece's own colliders are passed over. The cheap distance test comes before the
        // socket search below, which then runs only for hits that could win, and it makes the
        // order of the hits irrelevant.
        if (!owner || owner == this || !(hit.distance < bestDistance)) continue;
        if (socketToConnectTo && !owner->HasSocketAvailableToConnectTo(*socketToConnectTo)) continue;
        result = owner;
        bestDistance = hit.distance;
    }
    if (!result) return nullptr;
    // The first pass cannot collect these hits, because it drops the ones farther away than the
    // best so far and learns the winner only at its end.
    for (const vv::RaycastHit& hit : vv::Physics::raycastAll(ray))
        if (SnapEngineFixes::firstComponentOnAncestor<SnapPiece>(hit.collider->gameObject()) == result)
            nearestPieceHits.push_back(hit);
    std::stable_sort(nearestPieceHits.begin(), nearestPieceHits.end(),
                     [](const vv::RaycastHit& a, const vv::RaycastHit& b) { return a.distance < b.distance; });
    return result;
}

// A name that is passed in is used as it stands, even if another socket has it. An empty one is
// derived from the last socket: after Socket comes Socket-2, then Socket-3.
SnapSocket& SnapPiece::CreateSocket(std::string name) {
    const std::vector<SnapSocket*> existing = sockets();
    if (name.empty()) {
        if (existing.empty()) {
            name = "Socket";
        } else {
            // Strips the old number and its separator, so that Socket-2 leads to Socket-3 and not
            // to Socket-2-3. The cast is needed because isdigit is undefined for negative char
            // values.
            std::string stem = existing.back()->gameObject().name();
            while (!stem.empty() && (std::isdigit(static_cast<unsigned char>(stem.back())) || stem.back() == '-' ||
                                     stem.back() == ' '))
                stem.pop_back();
            // Counting starts at the number the new socket will have and goes on past names
            // already taken, as can happen after deletions. It ends because a piece has finitely
            // many sockets.
            for (size_t n = existing.size() + 1;; ++n) {
                name = stem + "-" + std::to_string(n);
                if (!GetFirstSocketNamed(name)) break;
            }
        }
    }
    vv::GameObject* holder = holderOf(gameObject());
    vv::GameObject& socketObject = engine().createObject(std::move(name));
    socketObject.setParent(holder ? holder : &gameObject(), true);
    // Comes after the parenting because a local position is relative to the parent: the new socket
    // starts at the origin of the holder, or of the piece when there is no holder.
    socketObject.transform().setLocalPosition(vv::Vector3::zero());
    return socketObject.addComponent<SnapSocket>();
}

std::string SnapPiece::ToString() const { return gameObject().name() + " (SnapPiece)"; }

} // namespace velvane::snapping
