#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is shared: a clone of the
// object draws the same mesh, and editing it changes every object that shows it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace vv {

class MeshFilter : public Behaviour<MeshFilter> {
public:
    std::shared_ptr<Mesh> mesh;
};

} // namespace vv
