#pragma once
// One snappable object (a track module): the component on its root object. Its sockets are
// the SnapSockets on the direct children of its child "Sockets" (made at creation when
// missing); it knows its group (the nearest SnapGroup on itself or an ancestor), walks the
// graph of connected pieces and answers the socket queries of the drag and the spawners.
// Nothing is cached: every query reads the hierarchy and the links anew. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/physics/Physics.h"
#include "snapping/ISnapObject.h"

namespace vv {
class Camera;
} // namespace vv

namespace velvane::snapping {

class SnapPiece : public vv::Behaviour<SnapPiece>, public ISnapObject {
public:
    enum class Implementation { ComponentsOnly = 0 };

    static inline bool verboseDebug = false;
    float editor_ScaleSockets = 0;
    vv::Color editor_DebugColour{1, 1, 1, 1};
    bool editor_DrawBackFacingSockets = false;

    // Makes the "Sockets" holder when missing and takes the scene's socket drawing size.
    void awake() override;

    // New on every read: the holder's children's sockets in child order, or without a holder
    // every socket on this object and below it, inactive ones too.
    std::vector<SnapSocket*> sockets() const;
    SnapGroup* group() const;
    vv::Bounds roomBounds() const { return AggregatedBounds(); }

    vv::Bounds AggregatedBounds() const override;
    SnapSocket* GetFirstSocketNamed(std::string_view sname) const override;
    SnapGroup* GetGroup() const override { return group(); }
    int CountUnconnectedSockets() const override;
    int CountTotalSockets() const override;
    std::vector<SnapSocket*> GetAllUnconnectedSockets() const override;
    std::vector<SnapSocket*> GetAllConnectedSockets() const override;
    void DisconnectAllSockets() override;
    bool HasSocketAvailableToConnectTo(SnapSocket& otherSocket) const override;
    std::vector<SnapSocket*> GetAllSocketsAvailableFor(SnapSocket& otherSocket) const override;
    // The same, appended to found: a scene-wide search asks every piece in turn.
    void AppendSocketsAvailableFor(SnapSocket& otherSocket, std::vector<SnapSocket*>& found) const;
    SnapSocket* GetFirstAvailableSocketForSocket(SnapSocket& otherSocket) const override;
    SnapSocket* GetFirstUnconnectedSocket() const override;

    // Uniform picks with the engine's random source; none from an empty list.
    SnapSocket* GetRandomSocket() const;
    SnapSocket* GetRandomUnconnectedSocket() const;
    SnapSocket* GetRandomAvailableSocket(SnapSocket& otherSocket) const;

    // The partners' pieces, each once, in socket order.
    std::vector<SnapPiece*> GetAllDirectlyConnectedPieces() const;
    // Every piece reachable through connections, this one excluded, depth first. The form
    // with a set adds this piece to it and walks on, skipping rootPieceToExclude.
    std::vector<SnapPiece*> GetAllIndirectlyConnectedPieces() const;
    void GetAllIndirectlyConnectedPieces(std::vector<SnapPiece*>& connected, const SnapPiece* rootPieceToExclude);

    // Into newGroup, or (none) out of the current group beside it; world pose kept.
    void MoveToGroup(SnapGroup* newGroup);

    // The free socket accepting socketToConnectTo nearest to startPoint (world units), closer
    // than 9999 and, unless the limit is 0, within it; the earlier socket wins a tie.
    SnapSocket* NearestUnconnectedSocket(vv::Vector3 startPoint, float maxDistanceAllowedOrZeroForAny,
                                         SnapSocket& socketToConnectTo, bool showDebugMessages) const;
    // The same measured in pixels (x and y) between screenPoint and cam's projections.
    SnapSocket* NearestUnconnectedSocketScreenSpace(vv::Vector2 screenPoint, const vv::Camera& cam,
                                                    float maxPixelsSeparationAllowedOrZeroForAny,
                                                    SnapSocket& socketToConnectTo, bool showDebugMessages) const;
    // The nearest other piece hit by the ray that can take target (any piece when none);
    // nearestPieceHits gets that piece's hits, nearest first.
    SnapPiece* FirstSnapPieceAlongRayWithAvailableSockets(const vv::Ray& ray, std::vector<vv::RaycastHit>& nearestPieceHits,
                                                          SnapSocket* socketToConnectTo) const;

    // A new socket object under the holder (or the piece), at local position zero.
    SnapSocket& CreateSocket(std::string name = {});

    // "name (SnapPiece)".
    std::string ToString() const;

private:
    template <class Visit>
    void forEachSocket(Visit visit) const;
    template <class Keep>
    std::vector<SnapSocket*> socketsWhere(Keep keep) const;
    SnapSocket* randomOf(const std::vector<SnapSocket*>& list) const;
    // The beginnings of the two diagnostic lines of a nearest-socket search.
    struct SearchLines {
        const char* counts;
        const char* tooFar;
    };
    SnapSocket* nearest(SnapSocket& target, float limit, bool showDebugMessages, const SearchLines& lines,
                        const std::string& pointText, const auto& distanceTo) const;
};

} // namespace velvane::snapping
