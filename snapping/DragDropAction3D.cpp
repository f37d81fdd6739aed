/*
 * Carries a piece or group along the pointer's ray as a preview copy and moves the real object
 * only when the drag ends. StartDrag picks the object and stores its depth along the ray and its
 * offset from the clicked point. UpdateDrag turns these into _nextPosition, looks for the nearest
 * partners of the object's free sockets as if it already stood there, and poses the ghost snapped
 * or at the pointer. TriggerDrop relies on what the last UpdateDrag left in _isSnapped,
 * _pairToSnap, m_snappedNextPosition and _nextPosition, and places nothing unless StartDrag has
 * set _isBeingDragged.
 */
#include "snapping/DragDropAction3D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "snapping/ExplainFit.h"
#include "snapping/IDragActionSource.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapGizmos.h"
#include "snapping/SnapGeometry.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"
#include "snapping/SnapText.h"

namespace velvane::snapping {

namespace {

// The distance a pair gets when snapMode is neither of the two known modes; a limit no larger than
// this keeps such a drag from snapping.
constexpr float kUnknownMode = 9999999;

bool showDebugMessages() { return JoineryScene::sceneData().showDebugMessages; }

// Compares x and y only, so two points that lie behind one another on the screen count as 0 apart.
float screenDistance(const vv::Camera& cam, vv::Vector3 a, vv::Vector3 b) {
    return vv::distance(vv::toVector2(cam.worldToScreenPoint(a)), vv::toVector2(cam.worldToScreenPoint(b)));
}

// What a preview keeps: its shape, its looks and its colliders.
bool keptInPreview(const vv::Component& c) {
    return dynamic_cast<const vv::Collider*>(&c) || dynamic_cast<const vv::MeshFilter*>(&c) ||
           dynamic_cast<const vv::MeshRenderer*>(&c) || dynamic_cast<const vv::LineRenderer*>(&c) ||
           dynamic_cast<const vv::SpriteRenderer*>(&c);
}

// Removes at once, not later, so that the copied pieces are gone before UpdateDrag searches the
// scene for partners in the same frame.
void stripToGeometry(vv::Engine& engine, vv::GameObject& object) {
    // Collected first, because destroying a component while walking the object's own list would
    // change that list underfoot.
    std::vector<vv::Component*> doomed;
    for (const auto& c : object.components())
        if (!keptInPreview(*c)) doomed.push_back(c.get());
    // Last added first: joints go before the bodies they hold.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) engine.destroyImmediate(**it);
    for (vv::GameObject* child : object.children()) stripToGeometry(engine, *child);
}

std::string snapObjectText(const vv::Component* c) {
    if (const auto* piece = dynamic_cast<const SnapPiece*>(c)) return piece->ToString();
    if (const auto* group = dynamic_cast<const SnapGroup*>(c)) return group->ToString();
    return "null";
}

} // namespace

// Measures as if the dragged object had already moved by the offset, since the real one stays put
// during the drag. With first at (0,0,0), offset (3,0,0) and second at (3,4,0) the distance is 4,
// not 5. The rotation is stored but does not enter the distance.
DragDropAction3D::SeparatedSocketPair::SeparatedSocketPair(SnapSocket& first, SnapSocket& second,
                                                           vv::Quaternion preRotation, vv::Vector3 offset,
                                                           const vv::Camera* camera)
    : s1(first), s2(second), s1Offset(offset), s1Rotation(preRotation),
      distance(vv::distance(first.attachPoint() + offset, second.attachPoint())) {
    if (camera) distanceScreenspace = screenDistance(*camera, first.attachPoint() + offset, second.attachPoint());
}

DragDropAction3D::DragDropAction3D(std::shared_ptr<vv::Material> material, DragDropSnapMode mode, float maxDistance,
                                   bool unGroup)
    : maxDistanceForSnapping(maxDistance), snapMode(mode), unGroupOnDrag(unGroup),
      materialForGhostedObjects(std::move(material)) {}

// A drag dropped without TriggerDrop still takes its ghost along; the engine is asked for first
// because the drag can outlive it.
DragDropAction3D::~DragDropAction3D() {
    if (_ghost && vv::Engine::exists()) vv::Engine::current().destroy(*_ghost);
}

// Casts across from the component to the interface; null when the reference is empty, so callers
// test the result.
ISnapObject* DragDropAction3D::snapObject() const { return dynamic_cast<ISnapObject*>(draggedSnapObject.get()); }

std::optional<vv::Ray> DragDropAction3D::pointerRay() {
    const vv::Camera* cam = vv::Camera::main();
    const vv::Vector2 at = vv::Input::mousePosition();
    // Pixels run from 0 up to but not including the size: on a screen 1920 wide, x = 1919 is used
    // and x = 1920 is refused. NaN and infinity are refused as well.
    const bool usable = std::isfinite(at.x) && std::isfinite(at.y) && at.x >= 0 && at.y >= 0 &&
                        at.x < static_cast<float>(vv::Input::screenWidth()) &&
                        at.y < static_cast<float>(vv::Input::screenHeight());
    if (cam && usable) return cam->screenPointToRay(at);
    if (!m_toldBadPointer)
        vv::log::warning(cam ? "Joinery: the pointer at " + vv::toString(at) + " is off the screen or not a number; the drag ignores it"
                             : std::string("Joinery: no main camera; the drag ignores the pointer"));
    m_toldBadPointer = true;
    return std::nullopt;
}

std::optional<vv::RaycastHit> DragDropAction3D::GetMouseHitOnObject(const vv::GameObject& clickedObject,
                                                                    const vv::Ray& ray) const {
    // Accepts hits on children too, because the collider of a dragged group usually sits on one of
    // the pieces below it. Hits on other objects in front are passed over.
    for (const vv::RaycastHit& hit : vv::Physics::raycastAll(ray)) {
        const vv::GameObject& o = hit.collider->gameObject();
        if (&o == &clickedObject || o.isChildOf(clickedObject)) return hit;
    }
    if (showDebugMessages()) vv::log::info("no hits found");
    return std::nullopt;
}

// Sets up the drag, but _isBeingDragged turns true only on the last line: with nothing to drag or
// no usable pointer the method returns early and the caller can tell from the flag.
void DragDropAction3D::StartDrag(vv::GameObject& dgo, IDragActionSource* optionalSnappable) {
    draggedSnappable = optionalSnappable;
    SnapGroup* g = dgo.getComponent<SnapGroup>();
    SnapPiece* p = dgo.getComponent<SnapPiece>();
    if (!g && !p) {
        vv::log::error("Joinery: \"" + dgo.name() + "\" is neither a piece nor a group; nothing to drag");
        return;
    }
    vv::Component* chosen = nullptr;
    // The piece goes alone when dragging ungroups or when it has no group. Otherwise the group
    // goes, taken from the pressed object itself or, failing that, from the piece.
    if (p && (unGroupOnDrag || (!g && !p->group())))
        chosen = p;
    else
        chosen = g ? g : p->group();
    draggedSnapObject = chosen;
    draggedObject = &chosen->gameObject();
    if (showDebugMessages())
        vv::log::info("snapobject = " + snapObjectText(chosen) + ", dragged = " + draggedObject->name());
    m_toldBadPointer = false;
    const std::optional<vv::Ray> ray = pointerRay();
    if (!ray) return;
    const vv::Vector3 position = draggedObject->transform().position();
    vv::Vector3 clickPoint;
    if (const std::optional<vv::RaycastHit> hit = GetMouseHitOnObject(*draggedObject, *ray)) {
        clickPoint = hit->point;
        draggedItemDepth = hit->distance;
    } else {
        // Without a hit the object is held where it stands along the ray, not behind the camera.
        draggedItemDepth = vv::dot(position - ray->origin, ray->direction);
        clickPoint = ray->getPoint(draggedItemDepth);
    }
    // Keeps the grabbed point under the pointer: with the object at (2,0,5) and the click at
    // (1,0,4) the offset is (1,0,1), which UpdateDrag adds to each new point on the ray. Without
    // it the object's origin would jump to the pointer.
    _offsetFromMousePosition = position - clickPoint;
    if (showDebugMessages()) vv::log::info("offset from mouse position = " + vv::toString(_offsetFromMousePosition));
    // Start from the present position, so that a release before the first UpdateDrag leaves the
    // object where it is.
    _nextPosition = position;
    _isSnapped = false;
    _pairToSnap.reset();
    _isBeingDragged = true;
}

float DragDropAction3D::GetChangeInGhostDistanceThisFrame() {
    const float scroll = vv::Input::getAxis("Mouse ScrollWheel");
    // The result is added to draggedItemDepth frame after frame, so a single NaN would spoil the
    // depth for the rest of the drag.
    if (std::isfinite(scroll)) return scroll * 0.5f;
    vv::log::warning("Joinery: the scroll value is not a number; ignored");
    return 0;
}

std::vector<SnapSocket*> DragDropAction3D::GetAllSocketsInSceneAvailableFor(SnapSocket& source, ISnapObject* exclude,
                                                                            bool excludeGroupsSockets) {
    // For a dragged group this cast gives null and only the group test below excludes anything. A
    // null exclude leaves out no piece.
    const SnapPiece* excludedPiece = dynamic_cast<SnapPiece*>(exclude);
    const SnapGroup* excludedGroup = exclude ? exclude->GetGroup() : nullptr;
    std::vector<SnapSocket*> found;
    for (SnapPiece* piece : vv::Engine::current().findObjectsOfType<SnapPiece>()) {
        if (piece == excludedPiece) continue;
        if (excludeGroupsSockets && excludedGroup && piece->group() == excludedGroup) continue;
        piece->AppendSocketsAvailableFor(source, found);
    }
    return found;
}

// Finds the nearest usable partner for s1 as it would stand after the offset, or null. Sockets of
// the dragged object's group are left out even when the piece is being dragged out of that group.
SnapSocket* DragDropAction3D::closestPartner(SnapSocket& s1, vv::Vector3 offset) {
    const vv::Vector3 p = s1.attachPoint() + offset;
    const vv::Camera* cam = vv::Camera::main();
    // Without a camera there are no pixel distances, and a pair built anyway would carry −1 and
    // sort as the nearest.
    if (snapMode == DragDropSnapMode::PIXELS_2D && !cam) return nullptr;
    SnapSocket* best = nullptr;
    float bestDistance = 0;
    const vv::Vector3 pOnScreen = cam ? cam->worldToScreenPoint(p) : vv::Vector3{};
    std::vector<SnapSocket*> candidates = GetAllSocketsInSceneAvailableFor(s1, snapObject(), true);
    // The free sockets of a drag mostly see the same candidates in a frame, and nothing moves
    // between their searches: the attach points are worked out once a frame.
    if (candidates != m_frameCandidates) {
        m_frameAttachPoints.clear();
        for (const SnapSocket* c : candidates) m_frameAttachPoints.push_back(c->attachPoint());
        m_frameCandidates = std::move(candidates);
    }
    for (size_t i = 0; i < m_frameCandidates.size(); ++i) {
        SnapSocket* candidate = m_frameCandidates[i];
        const vv::Vector3 at = m_frameAttachPoints[i];
        const float d = snapMode == DragDropSnapMode::PIXELS_2D ? vv::distance(pOnScreen, cam->worldToScreenPoint(at))
                                                                : vv::distance(p, at);
        // Strictly nearer: among equals the first in scene order stays. Only a candidate that
        // would win needs its geometry checked; an unusable one is passed over.
        if (best && !(d < bestDistance)) continue;
        if (!checkSocketGeometry(*candidate)) continue;
        best = candidate;
        bestDistance = d;
    }
    return best;
}

// The copy gets the source's parent, so its local position can be compared with the real object's.
// The hook runs after the stripping, so components it adds to the preview stay.
void DragDropAction3D::CreatePreviewObject(vv::GameObject& source) {
    if (showDebugMessages()) vv::log::info("Ghost was null, creating a new one");
    vv::Engine& engine = vv::Engine::current();
    vv::GameObject& clone = engine.instantiate(source, source.parent());
    clone.setName("Snap Preview");
    clone.transform().setPositionAndRotation(source.transform().position(), source.transform().rotation());
    stripToGeometry(engine, clone);
    _ghost = &clone;
    OnCreatedPreviewObject(clone);
}

// One frame of the drag: new position, search for pairs, then the ghost's pose. The real object is
// only read here.
void DragDropAction3D::UpdateDrag() {
    if (!_isBeingDragged) return;
    if (!draggedObject) {
        // The dragged object was destroyed meanwhile: this removes the ghost and tells the owner,
        // and places nothing.
        TriggerDrop();
        return;
    }
    draggedItemDepth += GetChangeInGhostDistanceThisFrame();
    const std::optional<vv::Ray> ray = pointerRay();
    // With an unusable pointer the ghost and the snap state stay as the last good frame left them,
    // and a release now acts on those. Scrolling has already counted.
    if (!ray) return;
    const float depth = DecideDepthOfNewPositionAlongMouseRay(*ray);
    _nextPosition = PostProcessPositionForThisFrame(ray->getPoint(depth) + _offsetFromMousePosition);
    SnapGizmos::drawLine(ray->origin, _nextPosition, vv::Color::cyan());
    // Must come before the search, as both the snapped and the free branch below pose the ghost.
    if (!_ghost) CreatePreviewObject(*draggedObject);

    // Remembered before the reset so that placeSnapped can tell a fresh snap from one that goes
    // on.
    const bool wasSnapped = _isSnapped;
    _isSnapped = false;
    m_nearestTooFar.reset();
    // The same sockets may have moved since the last frame, so the cached attach points must not
    // survive into this one.
    m_frameCandidates.clear();
    std::vector<SeparatedSocketPair> pairs;
    ISnapObject* so = snapObject();
    const vv::Camera* cam = snapMode == DragDropSnapMode::PIXELS_2D ? vv::Camera::main() : nullptr;
    std::vector<SnapSocket*> free;
    if (so) free = so->GetAllUnconnectedSockets();
    for (SnapSocket* s1 : free) {
        if (!checkSocketGeometry(*s1)) continue;
        // How far the real object would have to move to reach the pointer; the drag only shifts,
        // so the same offset holds for all its sockets.
        const vv::Vector3 offset = _nextPosition - draggedObject->transform().position();
        if (SnapSocket* s2 = closestPartner(*s1, offset)) pairs.emplace_back(*s1, *s2, vv::Quaternion{}, offset, cam);
    }
    // Gives the distance in the unit of maxDistanceForSnapping, metres or pixels, for both the
    // sorting and the limit.
    const auto measure = [this](const SeparatedSocketPair& pair) {
        if (snapMode == DragDropSnapMode::METERS_3D) return pair.distance;
        if (snapMode == DragDropSnapMode::PIXELS_2D) return pair.distanceScreenspace;
        return kUnknownMode;
    };
    // Stable, so that pairs at equal distance keep the order of the object's sockets and the same
    // drag gives the same result.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [&](const SeparatedSocketPair& a, const SeparatedSocketPair& b) { return measure(a) < measure(b); });
    if (verboseDebug && showDebugMessages())
        vv::log::info("draggedSnapObject has " + std::to_string(free.size()) + " unconnected sockets, and " +
                      std::to_string(pairs.size()) + " nearby sockets they pair with. Nearest is " +
                      (pairs.empty() ? std::string("n/a") : floatText(measure(pairs.front()))) + " away");
    if (!pairs.empty()) {
        // The limit itself is outside: with a limit of 5, a pair 4.9 apart snaps and one exactly 5
        // apart does not.
        if (measure(pairs.front()) < maxDistanceForSnapping) {
            placeSnapped(pairs.front(), wasSnapped);
            return;
        }
        if (DebugShowLinesToNearestSockets()) {
            // Green, orange and red for the three nearest pairs, black for the rest.
            const vv::Color ranks[] = {{0, 0.7f, 0, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}};
            for (size_t i = 0; i < pairs.size(); ++i)
                SnapGizmos::drawLine(pairs[i].s1->attachPoint() + pairs[i].s1Offset, pairs[i].s2->attachPoint(),
                                     i < 3 ? ranks[i] : vv::Color::black());
        }
        _pairToSnap.reset();
        m_nearestTooFar = pairs.front();
    }
    // The ghost stands where the drop would put the object, turned as the object is.
    _ghost->transform().setPositionAndRotation(_nextPosition, draggedObject->transform().rotation());
}

// Works out the snapped pose on the ghost and stores it for the drop.
void DragDropAction3D::placeSnapped(const SeparatedSocketPair& best, bool wasSnapped) {
    SnapSocket& s1 = *best.s1;
    SnapSocket& s2 = *best.s2;
    vv::Transform& ghost = _ghost->transform();
    // The change is calculated from the real object's sockets, so the ghost must first take the
    // real object's pose, not the one it had at the pointer.
    ghost.setPositionAndRotation(draggedObject->transform().position(), draggedObject->transform().rotation());
    const TransformDelta change = s1.CalculateChangeForSnapTo(s2);
    // The change turns about s1's piece; the ghost turns about it too, whatever it copies.
    const vv::Vector3 pivot = s1.parentPiece()->transform().position();
    // Turns the ghost about the pivot, then shifts it. With the pivot at (2,0,0), the ghost at
    // (3,0,0) and a quarter turn about z, the arm (1,0,0) becomes (0,1,0) and the ghost lands at
    // (2,1,0) before the translation.
    ghost.setPositionAndRotation(pivot + change.localRotation * (ghost.position() - pivot) + change.localTranslation,
                                 change.localRotation * ghost.rotation());
    _pairToSnap = best;
    _snappedNextLocalPosition = ghost.localPosition();
    m_snappedNextPosition = ghost.position();
    _isSnapped = true;
    if (verboseDebug && showDebugMessages()) {
        if (const vv::Camera* cam = vv::Camera::main())
            vv::log::info("Nearest socket is at screenspace: " +
                          vv::toString(cam->worldToScreenPoint(s1.attachPoint() + best.s1Offset)) +
                          ", with match at: " + vv::toString(cam->worldToScreenPoint(s2.attachPoint())));
        vv::log::info("...calculated values for snap = rot:" + vv::toString(change.localRotation) +
                      ", trans:" + vv::toString(change.localTranslation));
    }
    // Told only on entering the snapped state; changing from one partner straight to another makes
    // no new call.
    if (!wasSnapped && draggedSnappable) draggedSnappable->SnappedOntoButNotDroppedYet(s1, s2.parentPiece(), s2);
}

// Takes the dragged object out of its group before it is placed, and clears up a group that this
// leaves with one piece or none.
void DragDropAction3D::ungroupOnDrop() {
    ISnapObject* so = snapObject();
    // Held as a reference because disconnecting the sockets may destroy the group; the second test
    // of group below catches that.
    const vv::Ref<SnapGroup> group(so ? so->GetGroup() : nullptr);
    if (!unGroupOnDrag || !group) return;
    if (DEBUG_DropAction)
        vv::log::info("TriggerDrop: ...de-grouping dragged object (Group has " + std::to_string(group->pieces().size()) +
                      " pieces, inclusive), as UNGROUP_ON_DRAG was set to true");
    so->DisconnectAllSockets();
    if (!group) return;
    if (DEBUG_DropAction)
        vv::log::info("TriggerDrop: ... after removing dragged obj from group, group has " +
                      std::to_string(group->pieces().size()) + " pieces remaining");
    // A single piece needs no group: if a pair loses the dragged piece, the one left behind is
    // released too.
    if (const std::vector<SnapPiece*> left = group->pieces(); left.size() == 1) left.front()->MoveToGroup(nullptr);
    // Only an object left with nothing at all goes: inactive pieces and other children stay.
    if (group->pieces().empty() && group->gameObject().childCount() == 0)
        vv::Engine::current().destroyImmediate(group->gameObject());
}

void DragDropAction3D::dropSnapped() {
    const SeparatedSocketPair& pair = *_pairToSnap;
    // The pair dates from the last UpdateDrag, and its sockets may have been destroyed since, even
    // by the ungrouping just before.
    if (!pair.s1 || !pair.s2) {
        vv::log::warning("Joinery: a socket of the pair to snap was destroyed before the drop; dropped without snapping");
        draggedObject->transform().setPosition(_nextPosition);
        return;
    }
    vv::Transform& moved = draggedObject->transform();
    if (DEBUG_DropAction)
        vv::log::info("TriggerDrop: Before drop is cemented, draggedObject has LOCAL pos = " +
                      vv::toString(moved.localPosition()) + ", LOCAL rot = " + vv::toString(moved.localRotation()) +
                      ", remembered local pos = " + vv::toString(_snappedNextLocalPosition));
    // Where the ghost stood, in the world: the un-grouping may have given the object a new parent.
    moved.setPosition(m_snappedNextPosition);
    pair.s1->SnapTo(*pair.s2, true, false);
}

std::string DragDropAction3D::whyNotSnapped() const {
    if (_isSnapped || !m_nearestTooFar || !m_nearestTooFar->s1 || !m_nearestTooFar->s2) return "";
    return explainFit(*m_nearestTooFar->s1, *m_nearestTooFar->s2, maxDistanceForSnapping);
}

// Called after the object has been moved to _nextPosition, so explainFit measures from where it
// was dropped.
void DragDropAction3D::explainUnsnappedDrop() {
    if (!showDebugMessages()) return;
    if (const std::string why = whyNotSnapped(); !why.empty()) vv::log::info("Joinery: dropped without snapping: " + why);
}

void DragDropAction3D::TriggerDrop() {
    if (_isBeingDragged) {
        // The ghost goes first, so that it no longer exists when the real object takes its place
        // and snaps.
        if (_ghost) vv::Engine::current().destroyImmediate(*_ghost);
        _ghost.reset();
        if (DEBUG_DropAction)
            vv::log::info(std::string("TriggerDrop: object is ") + (_isSnapped ? "" : "NOT") + " snapped");
        if (draggedObject) {
            ungroupOnDrop();
            // Both tests are needed: a frame that finds no pairs clears _isSnapped but leaves an
            // older _pairToSnap standing.
            if (_isSnapped && _pairToSnap) {
                dropSnapped();
            } else {
                draggedObject->transform().setPosition(_nextPosition);
                explainUnsnappedDrop();
            }
        }
    }
    // Cleared before the owner is told, so the owner sees a finished drag. The owner is told even
    // when no drag was running.
    _isBeingDragged = false;
    if (draggedSnappable) draggedSnappable->DropCompletedOrCancelled();
}

} // namespace velvane::snapping
