#pragma once
// A drag whose preview is ghosted: see-through in the drag's material, its colliders off.
#include "snapping/DragDropAction3D.h"

namespace velvane::snapping {

class DragDropAction3DWithGhost : public DragDropAction3D {
public:
    using DragDropAction3D::DragDropAction3D;

protected:
    void OnCreatedPreviewObject(vv::GameObject& previewObject) override;
};

} // namespace velvane::snapping
