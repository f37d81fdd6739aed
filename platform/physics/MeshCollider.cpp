/*
 * Each setter replaces its field and then calls changed(), even when the value is the same; a mesh
 * passed by value becomes immutable and shareable.
 */
#include "platform/physics/MeshCollider.h"

#include <utility>

namespace vv {

void MeshCollider::setSharedMesh(CollisionMesh mesh) {
    m_mesh = std::make_shared<const CollisionMesh>(std::move(mesh));
    changed();
}

void MeshCollider::setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    m_mesh = std::move(mesh);
    changed();
}

void MeshCollider::setConvex(bool convex) {
    m_convex = convex;
    changed();
}

} // namespace vv
