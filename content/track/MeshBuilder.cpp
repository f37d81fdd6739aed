/*
 * Gathers vertices and triangle indices in member arrays and copies them into a mesh on build. Box
 * and disc only work out an outline and pass it to prism; prism and column create the vertices and
 * leave the corner order to triangle. Faces that meet at a hard edge get separate vertices,
 * because each vertex carries a single normal.
 */
#include "content/track/MeshBuilder.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

namespace velvane::content::track {

using vv::Color;
using vv::Vector2;
using vv::Vector3;

// The three arrays grow together, so the returned index addresses position, normal and colour
// alike.
int MeshBuilder::vertex(Vector3 position, Vector3 normal, Color color) {
    m_positions.push_back(position);
    m_normals.push_back(normal);
    m_colors.push_back(color);
    return static_cast<int>(m_positions.size()) - 1;
}

void MeshBuilder::triangle(int a, int b, int c, Vector3 normal) {
    const Vector3 pa = m_positions[static_cast<size_t>(a)];
    // Only the sign against normal matters. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); with a
    // normal of (0,0,−1) the dot product is −1, so b and c are swapped.
    const Vector3 n = cross(m_positions[static_cast<size_t>(b)] - pa, m_positions[static_cast<size_t>(c)] - pa);
    // The engine's front face: cross(b − a, c − a) points out of it.
    if (dot(n, normal) >= 0)
        m_triangles.insert(m_triangles.end(), {a, b, c});
    else
        m_triangles.insert(m_triangles.end(), {a, c, b});
}

// Splits along the diagonal from a to c, so the corners must run in order around the edge.
void MeshBuilder::quad(int a, int b, int c, int d, Vector3 normal) {
    triangle(a, b, c, normal);
    triangle(a, c, d, normal);
}

void MeshBuilder::face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, Color color) {
    quad(vertex(a, normal, color), vertex(b, normal, color), vertex(c, normal, color), vertex(d, normal, color),
         normal);
}

void MeshBuilder::box(Vector3 center, Vector3 size, Color color) {
    const Vector3 h = size * 0.5f;
    const std::vector<Vector2> outline{{center.x - h.x, center.y - h.y}, {center.x + h.x, center.y - h.y},
                                       {center.x + h.x, center.y + h.y}, {center.x - h.x, center.y + h.y}};
    prism(outline, center.z - h.z, center.z + h.z, color);
}

void MeshBuilder::prism(const std::vector<Vector2>& outline, float zMin, float zMax, Color sides, Color ends) {
    const size_t n = outline.size();
    if (n < 3) return;
    // The average of the corners lies inside a convex outline. It serves as the centre of the end
    // fans and as the reference for what is outward.
    Vector2 mid;
    for (Vector2 p : outline) mid += p;
    mid /= static_cast<float>(n);
    for (float z : {zMin, zMax}) {
        // The lower end faces −z, so zMin has to be the smaller value. The exact comparison works
        // because z is a copy of one of the two.
        const Vector3 normal{0, 0, z == zMin ? -1.0f : 1.0f};
        const int centre = vertex({mid.x, mid.y, z}, normal, ends);
        std::vector<int> ring;
        for (Vector2 p : outline) ring.push_back(vertex({p.x, p.y, z}, normal, ends));
        for (size_t i = 0; i < n; ++i) triangle(centre, ring[i], ring[(i + 1) % n], normal);
    }
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        const Vector2 edge = b - a;
        // The edge turned by a quarter. For a counter-clockwise square the bottom edge (1,0) gives
        // (0,−1), already outward; a clockwise one gives (0,1) and is flipped below.
        Vector3 normal = Vector3{edge.y, -edge.x, 0}.normalized();
        // Outward: away from the outline's middle.
        if (dot(Vector2{normal.x, normal.y}, a - mid) < 0) normal = -normal;
        face({a.x, a.y, zMin}, {b.x, b.y, zMin}, {b.x, b.y, zMax}, {a.x, a.y, zMax}, normal, sides);
    }
}

// Fewer than three segments add nothing, since prism rejects such an outline.
void MeshBuilder::disc(Vector3 center, float radius, float thickness, Color rim, Color faces, int segments) {
    std::vector<Vector2> outline;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * vv::mathf::kPi * static_cast<float>(i) / segments;
        outline.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    prism(outline, center.z - thickness * 0.5f, center.z + thickness * 0.5f, rim, faces);
}

void MeshBuilder::column(Vector3 base, float radius, float height, Color color, int segments) {
    std::vector<int> bottom, top;
    // Runs one step past the last segment, so 16 segments make 17 pairs and the side loop can use
    // j + 1 without wrapping round.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * vv::mathf::kPi * static_cast<float>(i) / segments;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        bottom.push_back(vertex(base + n * radius, n, color));
        top.push_back(vertex(base + n * radius + Vector3{0, height, 0}, n, color));
    }
    for (int i = 0; i < segments; ++i) {
        const size_t j = static_cast<size_t>(i);
        // The sum of the two radial normals points out between them; it needs no normalising, as
        // triangle looks only at the sign.
        const Vector3 mid = (m_normals[static_cast<size_t>(bottom[j])] + m_normals[static_cast<size_t>(bottom[j + 1])]);
        quad(bottom[j], bottom[j + 1], top[j + 1], top[j], mid);
    }
    // The cap needs vertices of its own, because those of the side have normals pointing sideways.
    // The base gets no cap and stays open.
    const int cap = vertex(base + Vector3{0, height, 0}, Vector3::up(), color);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * vv::mathf::kPi * static_cast<float>(i) / segments;
        const float a1 = 2.0f * vv::mathf::kPi * static_cast<float>(i + 1) / segments;
        const int p = vertex(base + Vector3{radius * std::cos(a0), height, radius * std::sin(a0)}, Vector3::up(), color);
        const int q = vertex(base + Vector3{radius * std::cos(a1), height, radius * std::sin(a1)}, Vector3::up(), color);
        triangle(cap, p, q, Vector3::up());
    }
}

// Leaves the collected arrays untouched, so more geometry can be added and built again afterwards.
std::shared_ptr<vv::Mesh> MeshBuilder::build(const char* name) const {
    auto mesh = vv::Mesh::create(name);
    mesh->setVertices(m_positions);
    mesh->setNormals(m_normals);
    mesh->setColors(m_colors);
    mesh->setTriangles(m_triangles);
    return mesh;
}

} // namespace velvane::content::track
