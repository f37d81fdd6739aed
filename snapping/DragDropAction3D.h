#pragma once
// A drag of a piece (or its whole group) under the pointer: a preview copy (the ghost) follows
// the pointer along its ray and jumps into the snapped pose whenever a fitting free socket
// elsewhere is near enough; the release moves the real object where the ghost was and snaps
// it. A plain object owned by the component that starts it: StartDrag on the press,
// UpdateDrag once per frame while held, TriggerDrop on the release. The real object does not
// move during the drag. Distances in world units (METERS_3D) or pixels of the main camera
// (PIXELS_2D). Equal distances keep their order (earlier pair, piece, socket): drags are
// deterministic.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"

namespace vv {
class Camera;
class Component;
class GameObject;
class Material;
} // namespace vv

namespace velvane::snapping {

class IDragActionSource;
class ISnapObject;
class SnapSocket;

enum class DragDropSnapMode { METERS_3D = 0, PIXELS_2D = 1 };

class DragDropAction3D {
public:
    // A free socket of the dragged object and a partner for it elsewhere.
    struct SeparatedSocketPair {
        vv::Ref<SnapSocket> s1;
        vv::Ref<SnapSocket> s2;
        vv::Vector3 s1Offset;
        vv::Quaternion s1Rotation;
        float distance = 0;
        // x and y pixels between the camera's projections, −1 without a camera.
        float distanceScreenspace = -1;

        SeparatedSocketPair(SnapSocket& s1, SnapSocket& s2) : SeparatedSocketPair(s1, s2, {}, {}, nullptr) {}
        SeparatedSocketPair(SnapSocket& s1, SnapSocket& s2, vv::Vector3 offset)
            : SeparatedSocketPair(s1, s2, {}, offset, nullptr) {}
        SeparatedSocketPair(SnapSocket& s1, SnapSocket& s2, vv::Quaternion preRotation, vv::Vector3 offset)
            : SeparatedSocketPair(s1, s2, preRotation, offset, nullptr) {}
        SeparatedSocketPair(SnapSocket& s1, SnapSocket& s2, vv::Quaternion preRotation, vv::Vector3 offset,
                            const vv::Camera* camera);
    };

    float maxDistanceForSnapping = 10;
    DragDropSnapMode snapMode = DragDropSnapMode::METERS_3D;
    bool unGroupOnDrag = false;
    vv::Ref<vv::GameObject> draggedObject;
    // The piece or group component whose free sockets look for partners.
    vv::Ref<vv::Component> draggedSnapObject;
    IDragActionSource* draggedSnappable = nullptr;
    bool _isBeingDragged = false;
    bool verboseDebug = false;
    vv::Vector3 _offsetFromMousePosition;
    float draggedItemDepth = 0;
    bool _isSnapped = false;
    vv::Vector3 _nextPosition;
    vv::Ref<vv::GameObject> _ghost;
    std::optional<SeparatedSocketPair> _pairToSnap;
    vv::Vector3 _snappedNextLocalPosition;
    std::shared_ptr<vv::Material> materialForGhostedObjects;
    bool DEBUG_DropAction = false;

    DragDropAction3D(std::shared_ptr<vv::Material> materialForGhostedObjects, DragDropSnapMode snapMode,
                     float maxDistanceForSnapping, bool unGroupOnDrag);
    virtual ~DragDropAction3D();
    DragDropAction3D(const DragDropAction3D&) = delete;
    DragDropAction3D& operator=(const DragDropAction3D&) = delete;

    // dgo: the pressed piece's object (or a group's object); the owner may be none.
    void StartDrag(vv::GameObject& dgo, IDragActionSource* optionalSnappable);
    void UpdateDrag();
    void TriggerDrop();

    ISnapObject* snapObject() const;
    // Why the nearest pair of the last frame does not snap (explainFit), or empty when the
    // drag is snapped or found no pair.
    std::string whyNotSnapped() const;

protected:
    virtual bool DebugShowLinesToNearestSockets() { return true; }
    // Scrolling moves the held object along the pointer ray (0.5 m a notch).
    virtual float GetChangeInGhostDistanceThisFrame();
    // Free sockets of other pieces that source may snap onto; with excludeGroupsSockets the
    // pieces of the dragged object's group are left out too.
    virtual std::vector<SnapSocket*> GetAllSocketsInSceneAvailableFor(SnapSocket& source, ISnapObject* exclude,
                                                                      bool excludeGroupsSockets);
    virtual float DecideDepthOfNewPositionAlongMouseRay(const vv::Ray&) { return draggedItemDepth; }
    virtual vv::Vector3 PostProcessPositionForThisFrame(vv::Vector3 pos) { return pos; }
    virtual void OnCreatedPreviewObject(vv::GameObject&) {}

private:
    // The pointer's ray through the main camera; none (logged once a drag) when the pointer or
    // the camera is unusable.
    std::optional<vv::Ray> pointerRay();
    // The first hit of the pointer ray on the object or below it.
    std::optional<vv::RaycastHit> GetMouseHitOnObject(const vv::GameObject& clickedObject, const vv::Ray& ray) const;
    void CreatePreviewObject(vv::GameObject& source);
    SnapSocket* closestPartner(SnapSocket& s1, vv::Vector3 offset);
    void placeSnapped(const SeparatedSocketPair& best, bool wasSnapped);
    void ungroupOnDrop();
    void dropSnapped();
    void explainUnsnappedDrop();

    bool m_toldBadPointer = false;
    vv::Vector3 m_snappedNextPosition;
    // The nearest pair of the last frame when it was too far to snap: what an unsnapped drop explains.
    std::optional<SeparatedSocketPair> m_nearestTooFar;
    // This frame's last candidate list and its attach points (see closestPartner).
    std::vector<SnapSocket*> m_frameCandidates;
    std::vector<vv::Vector3> m_frameAttachPoints;
};

} // namespace velvane::snapping
