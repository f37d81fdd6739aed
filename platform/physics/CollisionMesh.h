#pragma once
// Geometry for a mesh collider: vertex positions in the object's local space and triangles as
// three vertex indices each. Built by code or baked from a rendered mesh.
#include <vector>

#include "platform/math/Vector.h"

namespace vv {

struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

} // namespace vv
