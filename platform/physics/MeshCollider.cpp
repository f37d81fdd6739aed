#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/bullet/WorldImpl.h"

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

bool MeshCollider::buildShape(detail::BuiltShape& out, Vector3 worldScale, bool onBody) const {
    auto reject = [&](const std::string& why) {
        log::warning("MeshCollider on " + gameObject().path() + ": " + why + "; it has no shape");
        return false;
    };
    if (!m_mesh) return reject("no mesh");
    const CollisionMesh& mesh = *m_mesh;
    if (mesh.vertices.size() < 3 || mesh.triangles.size() < 3) return reject("fewer than one triangle");
    if (mesh.triangles.size() % 3 != 0) return reject("the triangle list is not a multiple of three");
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    for (int index : mesh.triangles)
        if (index < 0 || index >= vertexCount) return reject("a triangle index is out of range");
    for (const Vector3& v : mesh.vertices)
        if (!detail::isFinite(v)) return reject("a vertex is not finite");

    out.vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        const Vector3 s = scale(v, worldScale);
        out.vertices.insert(out.vertices.end(), {s.x, s.y, s.z});
    }
    auto vertex = [&](int i) {
        const size_t k = static_cast<size_t>(i) * 3;
        return Vector3{out.vertices[k], out.vertices[k + 1], out.vertices[k + 2]};
    };
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (cross(vertex(b) - vertex(a), vertex(c) - vertex(a)).sqrLength() <= 1e-12f) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
        out.triangleMap.push_back(static_cast<int>(t / 3));
    }
    if (out.indices.empty()) return reject("every triangle has zero area");

    Vector3 min = vertex(out.indices[0]), max = min;
    for (int i : out.indices) {
        min = vv::min(min, vertex(i));
        max = vv::max(max, vertex(i));
    }
    const Vector3 size = max - min;
    out.volume = size.x * size.y * size.z;

    if (onBody || m_convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (int i : out.indices) hull->addPoint(detail::toBt(vertex(i)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        out.shape = std::move(hull);
        out.indices.clear();
        out.triangleMap.clear();
        out.vertices.clear();
        return true;
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(out.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    out.mesh = std::make_unique<btTriangleIndexVertexArray>();
    out.mesh->addIndexedMesh(part, PHY_INTEGER);
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    out.edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(triangles.get(), out.edges.get());
    out.shape = std::move(triangles);
    return true;
}

} // namespace vv
