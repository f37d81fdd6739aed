#pragma once
// A collider from a CollisionMesh. Static (no Rigidbody above it): the exact triangle mesh.
// On a body, or with `convex` set: the convex hull of the vertices. A mesh with no usable
// triangle (too few vertices, indices out of range, zero area) is logged and gives no shape.
// The mesh is shared, not copied, between clones.
#include <memory>

#include "platform/physics/CollisionMesh.h"
#include "platform/physics/Collider.h"

namespace vv {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    const CollisionMesh* sharedMesh() const { return m_mesh.get(); }
    void setSharedMesh(CollisionMesh mesh);
    void setSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return m_convex; }
    void setConvex(bool convex);

private:
    std::shared_ptr<const CollisionMesh> m_mesh;
    bool m_convex = false;
};

} // namespace vv
