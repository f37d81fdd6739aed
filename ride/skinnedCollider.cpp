/*
 * Copies the object's mesh at start, gives the copy's vertices and triangles to a new MeshCollider
 * and, if asked, destroys the renderer.
 */
#include "ride/skinnedCollider.h"

#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace velvane::ride {

void skinnedCollider::start() {
    const vv::MeshFilter* filter = gameObject().getComponent<vv::MeshFilter>();
    if (!skinnedMeshRenderer) skinnedMeshRenderer = gameObject().getComponent<vv::MeshRenderer>();
    // Without a mesh nothing is built and the renderer stays, even with invisibleCollider set.
    if (!filter || !filter->mesh) return;
    bakedMesh = vv::Mesh::create(filter->mesh->name + " (baked)");
    bakedMesh->setVertices(filter->mesh->vertices());
    bakedMesh->setTriangles(filter->mesh->triangles());
    vv::CollisionMesh shape;
    shape.vertices = bakedMesh->vertices();
    shape.triangles = bakedMesh->triangles();
    gameObject().addComponent<vv::MeshCollider>().setSharedMesh(std::move(shape));
    // Only the renderer component is destroyed; the object lives on to carry the collider.
    if (invisibleCollider && skinnedMeshRenderer) engine().destroy(*skinnedMeshRenderer);
}

} // namespace velvane::ride
