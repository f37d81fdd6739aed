#pragma once
// Geometry shared by pointer between mesh filters: vertices with optional normals, UVs and
// colours (one each per vertex), and triangles (three vertex indices each, clockwise seen from
// the front, as everywhere in the left-handed world) in one or more submeshes, each drawn with
// the renderer's material of the same index. Metres, local to the object.
//
// Setting vertices recomputes the bounds. Triangles that name a missing vertex are refused with
// a log line. Attributes whose count differs from the vertex count are ignored when drawn
// (normals are then computed for the draw). Changes reach the GPU at the next draw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace vv {

class Mesh;

namespace backend {
struct GlMesh;
const GlMesh* prepareMesh(const Mesh& mesh);
} // namespace backend

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    static std::shared_ptr<Mesh> create(std::string name = {});

    std::string name;

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Color>& colors() const { return m_colors; }
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    // Also recomputes the bounds.
    void setVertices(std::vector<Vector3> vertices);
    void setNormals(std::vector<Vector3> normals);
    void setUv(std::vector<Vector2> uv);
    void setColors(std::vector<Color> colors);

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Grows with empty submeshes or drops the last ones; at least 1.
    void setSubMeshCount(int count);
    // False (and a log line) when the count is not a multiple of 3 or an index names no
    // vertex; the submesh is unchanged. A submesh past the count grows the count.
    bool setTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& triangles(int subMesh) const;
    // Every submesh's triangles, in order.
    std::vector<int> triangles() const;

    // Smooth normals: each vertex gets the area-weighted mean of the faces that use it;
    // vertices that no triangle uses get (0, 1, 0).
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return m_bounds; }

    // Removes everything (one empty submesh remains).
    void clear();

    // Grows with every change; the GPU copy follows it.
    std::uint64_t version() const { return m_version; }

private:
    friend const backend::GlMesh* backend::prepareMesh(const Mesh& mesh);

    void changed() { ++m_version; }

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<std::vector<int>> m_subMeshes;
    Bounds m_bounds;
    std::uint64_t m_version = 1;
    mutable std::unique_ptr<backend::GlMesh> m_gpu;
};

// Smooth area-weighted normals for these vertices and triangles (the mesh's own rule).
std::vector<Vector3> computeNormals(const std::vector<Vector3>& vertices, const std::vector<int>& triangles);

} // namespace vv
