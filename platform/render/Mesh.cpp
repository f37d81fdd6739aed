/*
 * Keeps a mesh's vertex attributes, submesh triangle lists and bounds on the CPU. The setters
 * replace whole arrays and end in changed(), which raises the version that tells the drawing side
 * its GPU copy is stale. Vertices go in first, because setTriangles checks indices against the
 * current vertex count.
 */
#include "platform/render/Mesh.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/backend/GlResources.h"

namespace vv {

Mesh::Mesh() : m_subMeshes(1) {}

// Copies the geometry but not the GPU copy or the version: the new mesh starts at version 1 with
// no GPU data of its own.
Mesh::Mesh(const Mesh& other)
    : name(other.name), m_vertices(other.m_vertices), m_normals(other.m_normals), m_uv(other.m_uv),
      m_colors(other.m_colors), m_subMeshes(other.m_subMeshes), m_bounds(other.m_bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    m_vertices = other.m_vertices;
    m_normals = other.m_normals;
    m_uv = other.m_uv;
    m_colors = other.m_colors;
    m_subMeshes = other.m_subMeshes;
    m_bounds = other.m_bounds;
    // This mesh keeps its own GPU copy and version count, so it must count the assignment as a
    // change or the old geometry would still be drawn.
    changed();
    return *this;
}

// Defined here because unique_ptr needs the complete GlMesh type to delete it, and the header only
// declares it.
Mesh::~Mesh() = default;

std::shared_ptr<Mesh> Mesh::create(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    return mesh;
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
    m_vertices = std::move(vertices);
    recalculateBounds();
    changed();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    m_normals = std::move(normals);
    changed();
}

void Mesh::setUv(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    changed();
}

void Mesh::setColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    changed();
}

void Mesh::setSubMeshCount(int count) {
    m_subMeshes.resize(static_cast<size_t>(count < 1 ? 1 : count));
    changed();
}

bool Mesh::setTriangles(std::vector<int> triangles, int subMesh) {
    const std::string label = name.empty() ? std::string("mesh") : "mesh \"" + name + "\"";
    if (subMesh < 0) {
        log::error(label + ": submesh " + std::to_string(subMesh) + " does not exist");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        log::error(label + ": " + std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
        return false;
    }
    for (int index : triangles)
        if (index < 0 || index >= vertexCount()) {
            log::error(label + ": triangle index " + std::to_string(index) + " is out of range (" +
                       std::to_string(vertexCount()) + " vertices)");
            return false;
        }
    // Grows only after all checks have passed, so a refused call leaves the submesh count alone.
    // Setting submesh 3 of a one-submesh mesh gives four, with 1 and 2 empty.
    if (subMesh >= subMeshCount()) m_subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(triangles);
    changed();
    return true;
}

const std::vector<int>& Mesh::triangles(int subMesh) const {
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& list : m_subMeshes) all.insert(all.end(), list.begin(), list.end());
    return all;
}

std::vector<Vector3> computeNormals(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    std::vector<Vector3> sums(vertices.size());
    const int count = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // setVertices does not recheck existing triangles, so indices may point past a shortened
        // vertex list; such triangles are skipped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        // Left-handed cross of the clockwise edges points out of the front; its length is
        // twice the area, which weights the mean.
        const Vector3 face = cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) {
        const Vector3 unit = n.normalized();
        // A vertex without faces, or whose faces cancel out, has a zero sum and no direction of
        // its own.
        n = unit == Vector3::zero() ? Vector3::up() : unit;
    }
    return sums;
}

void Mesh::recalculateNormals() {
    // Joins all submeshes first, so shading stays smooth across a border where two of them share
    // vertices.
    m_normals = computeNormals(m_vertices, triangles());
    changed();
}

void Mesh::recalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starts from a real vertex, not zero, so the origin is not pulled in: x values 2 and 5 give 2
    // to 5, not 0 to 5.
    Vector3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const Vector3& v : m_vertices) {
        lo = min(lo, v);
        hi = max(hi, v);
    }
    m_bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::clear() {
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    m_subMeshes.assign(1, {});
    m_bounds = Bounds{};
    changed();
}

} // namespace vv
