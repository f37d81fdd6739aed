/*
 * Ghosts a drag's preview once it is created, children included, by adding a component that uses
 * the drag's own material for plain ghosts.
 */
#include "snapping/DragDropAction3DWithGhost.h"

#include "platform/core/GameObject.h"
#include "snapping/SnapGhostable.h"

namespace velvane::snapping {

void DragDropAction3DWithGhost::OnCreatedPreviewObject(vv::GameObject& previewObject) {
    SnapGhostable& ghost = previewObject.addComponent<SnapGhostable>();
    ghost.ghostRecursively = true;
    ghost.materialsForPlainGhosts = {materialForGhostedObjects};
    ghost.MakeGhost();
}

} // namespace velvane::snapping
