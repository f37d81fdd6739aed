/*
 * Grows three parallel lists of vertices, UVs and triangle indices, and copies them into a mesh on
 * request. New indices start from the current vertex count, so shapes can be added one after
 * another until Clear empties the lists. A line is built as a ribbon with two points in each row,
 * and filling a mesh leaves the lists as they were.
 */
#include "snapping/IntelligentMeshFactory.h"

#include "platform/render/Mesh.h"

namespace velvane::snapping {

void IntelligentMeshFactory::Clear() {
    vs.clear();
    uvs.clear();
    triIndices.clear();
}

void IntelligentMeshFactory::AddVertex(vv::Vector3 v, vv::Vector2 uv) {
    vs.push_back(v);
    uvs.push_back(uv);
}

void IntelligentMeshFactory::addTriangleIndices(int a, int b, int c) { triIndices.insert(triIndices.end(), {a, b, c}); }

void IntelligentMeshFactory::AddTriangle(vv::Vector3 a, vv::Vector3 b, vv::Vector3 c) {
    const int base = static_cast<int>(vs.size());
    vs.insert(vs.end(), {a, b, c});
    addTriangleIndices(base, base + 1, base + 2);
}

void IntelligentMeshFactory::AddLine(vv::Vector3 start, vv::Vector3 end, float lineWidth, vv::Vector3 normalVector,
                                     bool UVs0to1) {
    // The normal must not run along the line, since the cross product is then zero and gives no
    // sideways direction. From (0,0,0) to (1,0,0) with width 0.2 and normal (0,0,1), side is
    // (0,-0.1,0), so the rows lie at y = 0.1 and y = -0.1.
    const vv::Vector3 side = vv::cross(end - start, normalVector).normalized() * (lineWidth / 2);
    AddRibbon({start - side, end - side}, {start + side, end + side}, !UVs0to1);
}

void IntelligentMeshFactory::AddRibbon(const std::vector<vv::Vector3>& innerPoints,
                                       const std::vector<vv::Vector3>& outerPoints, bool UVsInWorldSpace) {
    const auto add = [&](vv::Vector3 v, vv::Vector2 uv) {
        if (UVsInWorldSpace)
            AddVertexUVFromWorldSpace(v);
        else
            AddVertex(v, uv);
    };
    int base = static_cast<int>(vs.size());
    // With world UVs, neighbouring segments share the pair of vertices between them; with 0..1 UVs
    // that pair is added again, because it ends one texture at v = 1 and starts the next at v = 0.
    // The second segment thus starts at base + 2 or base + 4.
    const int step = UVsInWorldSpace ? 2 : 4;
    // Read before the loop checks the sizes, so both rows need at least one point. Extra points in
    // the longer row are ignored.
    add(outerPoints[0], {0, 0});
    add(innerPoints[0], {1, 0});
    for (size_t i = 1; i < innerPoints.size() && i < outerPoints.size(); ++i) {
        add(outerPoints[i], {0, 1});
        addTriangleIndices(base + 1, base, base + 2);
        add(innerPoints[i], {1, 1});
        addTriangleIndices(base + 1, base + 2, base + 3);
        if (!UVsInWorldSpace) {
            add(outerPoints[i], {0, 0});
            add(innerPoints[i], {1, 0});
        }
        base += step;
    }
}

std::shared_ptr<vv::Mesh> IntelligentMeshFactory::newMesh() const {
    std::shared_ptr<vv::Mesh> mesh = vv::Mesh::create();
    OverwriteMesh(*mesh);
    return mesh;
}

void IntelligentMeshFactory::OverwriteMesh(vv::Mesh& m) const {
    m.clear();
    m.setVertices(vs);
    m.setTriangles(triIndices);
    // Triangles added without UVs leave the list short: a mesh takes UVs for all or none.
    if (!uvs.empty() && uvs.size() == vs.size()) m.setUv(uvs);
}

} // namespace velvane::snapping
