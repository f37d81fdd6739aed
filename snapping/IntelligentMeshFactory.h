#pragma once
// Builds simple generated meshes: vertices with UVs, triangles, flat strips (lines with a
// width) and ribbons between two rows of points. World units; UVs either 0..1 along each
// segment or the world x and z.
#include <memory>
#include <vector>

#include "platform/math/Vector.h"

namespace vv {
class Mesh;
} // namespace vv

namespace velvane::snapping {

class IntelligentMeshFactory {
public:
    std::vector<vv::Vector3> vs;
    std::vector<vv::Vector2> uvs;
    std::vector<int> triIndices;

    void Clear();
    void AddVertex(vv::Vector3 v) { AddVertex(v, {}); }
    void AddVertex(vv::Vector3 v, vv::Vector2 uv);
    void AddVertexUVFromWorldSpace(vv::Vector3 v) { AddVertex(v, {v.x, v.z}); }
    // Three new vertices without UVs and one triangle over them.
    void AddTriangle(vv::Vector3 a, vv::Vector3 b, vv::Vector3 c);
    // A flat strip of lineWidth from start to end, lying across normalVector.
    void AddLine(vv::Vector3 start, vv::Vector3 end, float lineWidth, vv::Vector3 normalVector, bool UVs0to1);
    // A strip between the rows; each segment's texture starts anew unless UVs are world ones.
    void AddRibbon(const std::vector<vv::Vector3>& innerPoints, const std::vector<vv::Vector3>& outerPoints,
                   bool UVsInWorldSpace);

    std::shared_ptr<vv::Mesh> newMesh() const;
    // Vertices and triangles from the lists, UVs when there is one for every vertex.
    void OverwriteMesh(vv::Mesh& m) const;

private:
    void addTriangleIndices(int a, int b, int c);
};

} // namespace velvane::snapping
