#pragma once
// Puts a piece under the player's pointer: a press starts a ghosted drag of the piece (or its
// group), updated every frame with the dragged object held on the plane z = 0, and the release
// drops it; hovering outlines the piece with a generated box of strips. Runs on the pointer
// callbacks (pressed, released, enter, leave) and every frame. One drag at a time in a scene;
// disabling the component drops its drag, destroying it cancels the drag without placing.
#include <memory>

#include "platform/core/Component.h"
#include "snapping/DragDropAction3D.h"
#include "snapping/IDragActionSource.h"
#include "snapping/IntelligentMeshFactory.h"

namespace vv {
class Material;
} // namespace vv

namespace velvane::snapping {

class InGameSnappable : public vv::Behaviour<InGameSnappable>, public IDragActionSource {
public:
    bool dragging = false;
    std::shared_ptr<DragDropAction3D> currentDrag;
    bool draggingRemovesFromGroup = false;
    std::shared_ptr<vv::Material> materialForPreviewGhosts;
    std::shared_ptr<vv::Material> materialForHilightingMesh;
    vv::Ref<vv::GameObject> _mouseOverMesh;
    IntelligentMeshFactory _localMeshGenerator;

    InGameSnappable() = default;
    // A copy starts idle: a drag belongs to the piece it started on.
    InGameSnappable(const InGameSnappable& other);

    virtual std::shared_ptr<DragDropAction3D> CreateNewDragAction();
    void DropCompletedOrCancelled() override {}
    void SnappedOntoButNotDroppedYet(SnapSocket&, SnapPiece*, SnapSocket&) override {}
    virtual void ClickStarted();

    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onPointerDown(const vv::PointerEvent& event) override;
    void onPointerUp(const vv::PointerEvent& event) override;
    void onPointerEnter(const vv::PointerEvent& event) override;
    void onPointerExit(const vv::PointerEvent& event) override;

    void _AddHilightMesh();
    void _RemoveHilightMesh();

private:
    void endDrag();
    void cancelDrag();
    void holdOnPlane() const;

    static inline thread_local vv::Ref<InGameSnappable> s_dragging;
};

} // namespace velvane::snapping
