/*
 * Lets the pointer pick up a piece, drag it and drop it, and outlines it while the pointer rests
 * on it. A press creates a drag action, update advances it once a frame, and the release or a
 * disable ends it through endDrag. s_dragging admits one drag at a time, and the dragged object is
 * kept at z = 0 except after a snapped drop.
 */
#include "snapping/InGameSnappable.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "snapping/DragDropAction3DWithGhost.h"

namespace velvane::snapping {

namespace {

constexpr float kSnapDistance = 5;
// Pushes the outline 5% beyond the box, so that its strips do not lie in the object's own
// surfaces.
constexpr float kOutlineGrowth = 1.05f;
constexpr float kStripWidth = 0.1f;

struct Face {
    vv::Vector3 normal;
    vv::Vector3 u, v; // the face's two in-plane axes
};

// The faces in the order −x, +x, +y, −y, +z, −z.
constexpr Face kFaces[] = {
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

} // namespace

// Copies the settings only: a copied currentDrag would make two components share one drag.
InGameSnappable::InGameSnappable(const InGameSnappable& other)
    : Behaviour(other), draggingRemovesFromGroup(other.draggingRemovesFromGroup),
      materialForPreviewGhosts(other.materialForPreviewGhosts),
      materialForHilightingMesh(other.materialForHilightingMesh) {}

std::shared_ptr<DragDropAction3D> InGameSnappable::CreateNewDragAction() {
    return std::make_shared<DragDropAction3DWithGhost>(materialForPreviewGhosts, DragDropSnapMode::METERS_3D,
                                                       kSnapDistance, draggingRemovesFromGroup);
}

void InGameSnappable::ClickStarted() {
    if (!enabled() || s_dragging) return;
    currentDrag = CreateNewDragAction();
    currentDrag->StartDrag(gameObject(), this);
    // Claimed only if the drag really began; a failed start must not block the other pieces.
    if (currentDrag->_isBeingDragged) s_dragging = this;
    _RemoveHilightMesh();
}

// Drops the depth and keeps the rest: (2, 3, 1.5) becomes (2, 3, 0).
void InGameSnappable::holdOnPlane() const {
    if (!currentDrag || !currentDrag->draggedObject) return;
    vv::Transform& t = currentDrag->draggedObject->transform();
    const vv::Vector3 p = t.position();
    t.setPosition({p.x, p.y, 0});
}

void InGameSnappable::update() {
    if (!currentDrag) {
        dragging = false;
        return;
    }
    currentDrag->UpdateDrag();
    dragging = true;
    holdOnPlane();
}

void InGameSnappable::cancelDrag() {
    // The drag's destructor takes the ghost away; nothing is placed.
    currentDrag.reset();
    // Only the holder gives up the claim, since this also runs for pieces that are disabled or
    // destroyed during someone else's drag.
    if (s_dragging == this) s_dragging.reset();
}

// Drops the object and lets go of the drag; does nothing when there is none, so a release followed
// by a disable is harmless.
void InGameSnappable::endDrag() {
    if (!currentDrag) return;
    // Going away with its scene or alone, the piece is not placed: a drop would regroup and
    // snap objects that are being destroyed.
    if (isDestroyed()) {
        cancelDrag();
        return;
    }
    // Keep the drag alive through its own callbacks into this component.
    const std::shared_ptr<DragDropAction3D> drag = currentDrag;
    const bool snapped = drag->_isSnapped;
    drag->TriggerDrop();
    // A snapped drop stands exactly where SnapTo put it; an unsnapped one comes back to the plane.
    if (!snapped) holdOnPlane();
    cancelDrag();
}

void InGameSnappable::onDisable() {
    endDrag();
    // Disabled, nothing would take the outline away later.
    if (_mouseOverMesh) engine().destroy(*_mouseOverMesh);
    _mouseOverMesh.reset();
}

void InGameSnappable::onDestroy() { cancelDrag(); }

void InGameSnappable::onPointerDown(const vv::PointerEvent& event) {
    // A press on the user interface must not pick up the piece behind it.
    if (vv::Input::isPointerOverUI(event.pointerId)) return;
    ClickStarted();
}

void InGameSnappable::onPointerUp(const vv::PointerEvent&) {
    if (!enabled()) return;
    endDrag();
    _RemoveHilightMesh();
}

void InGameSnappable::onPointerEnter(const vv::PointerEvent&) {
    if (enabled() && !currentDrag) _AddHilightMesh();
}

void InGameSnappable::onPointerExit(const vv::PointerEvent&) {
    if (enabled()) _RemoveHilightMesh();
}

// Builds a box of thin strips around the enabled colliders of the piece and its children,
// replacing an outline that is still there.
void InGameSnappable::_AddHilightMesh() {
    vv::Engine& e = engine();
    if (_mouseOverMesh) e.destroyImmediate(*_mouseOverMesh);
    vv::GameObject& outline = e.createObject("Mouse-over mesh (temporary)");
    _mouseOverMesh = &outline;

    vv::Bounds box;
    // The first box is taken as it is; growing the default box instead would pull the origin into
    // the outline.
    bool first = true;
    for (const vv::Collider* c : gameObject().getComponentsInChildren<vv::Collider>()) {
        if (!c->enabled()) continue;
        if (first)
            box = c->bounds();
        else
            box.encapsulate(c->bounds());
        first = false;
    }
    const vv::Vector3 e3 = box.extents * kOutlineGrowth;

    _localMeshGenerator.Clear();
    for (const Face& face : kFaces) {
        const vv::Vector3 centre = vv::scale(face.normal, e3);
        const vv::Vector3 u = vv::scale(face.u, e3);
        const vv::Vector3 v = vv::scale(face.v, e3);
        // Draws the four edges of a face, two along v and two along u. For extents (1, 2, 3) the
        // +x face has its centre at (1.05, 0, 0) and its first strip runs from (1.05, −2.1, −3.15)
        // to (1.05, −2.1, 3.15). Each box edge is drawn twice, once for each face that meets
        // there.
        for (float side : {-1.0f, 1.0f}) {
            _localMeshGenerator.AddLine(centre + u * side - v, centre + u * side + v, kStripWidth, face.normal, false);
            _localMeshGenerator.AddLine(centre + v * side - u, centre + v * side + u, kStripWidth, face.normal, false);
        }
    }
    vv::MeshFilter& filter = outline.addComponent<vv::MeshFilter>();
    outline.addComponent<vv::MeshRenderer>().setSharedMaterial(materialForHilightingMesh);
    std::shared_ptr<vv::Mesh> mesh = _localMeshGenerator.newMesh();
    mesh->recalculateNormals();
    filter.mesh = std::move(mesh);
    // The strips were built around the origin, so the object itself carries them to the box.
    outline.transform().setPosition(box.center);
}

void InGameSnappable::_RemoveHilightMesh() {
    // Does nothing on a disabled component; onDisable removes the outline itself.
    if (!enabled() || !_mouseOverMesh) return;
    engine().destroy(*_mouseOverMesh);
    _mouseOverMesh.reset();
}

} // namespace velvane::snapping
