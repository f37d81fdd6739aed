/*
 * Generates the basic meshes and creates scene objects that show them. Each shape fills a Builder
 * with vertices and clockwise triangles, and build() moves the arrays into a new Mesh.
 * createPrimitive goes through make() once per kind and thread, then hands the same mesh to each
 * further object of that kind.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace vv::primitives {
namespace {

// Collects one mesh. The three vertex arrays grow together in add(), so one index addresses
// position, normal and UV alike.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int add(Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Corners as the viewer in front sees them: bottom-left, top-left, top-right, bottom-right.
    void quad(int bl, int tl, int tr, int br) { triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br}); }
    // Moves the arrays out, so a builder serves for one mesh. Vertices are set before triangles,
    // since setTriangles refuses indices that have no vertex yet.
    std::shared_ptr<Mesh> build(const char* name) {
        auto mesh = Mesh::create(name);
        mesh->setVertices(std::move(vertices));
        mesh->setNormals(std::move(normals));
        mesh->setUv(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        return mesh;
    }
};

// Left-handed: a viewer looking along d with up u has cross(u, d) on the right.
void face(Builder& b, Vector3 normal, Vector3 up, float size) {
    // The viewer in front looks along -normal. For normal (0, 0, -1) and up +Y this gives right =
    // +X. Up must be a unit vector perpendicular to the normal, or the face comes out skewed.
    const Vector3 right = cross(up, -normal);
    const Vector3 c = normal * (0.5f * size);
    const Vector3 r = right * (0.5f * size), u = up * (0.5f * size);
    // Each face gets four vertices of its own, so its normal stays flat up to the edges; a cube
    // therefore has 24 vertices, not 8.
    const int bl = b.add(c - r - u, normal, {0, 0});
    const int tl = b.add(c - r + u, normal, {0, 1});
    const int tr = b.add(c + r + u, normal, {1, 1});
    const int br = b.add(c + r - u, normal, {1, 0});
    b.quad(bl, tl, tr, br);
}

// A point on the circle of radius 0.5 at this turn; angle 0 is +Z, a quarter turn +X.
Vector3 around(float turn) {
    const float a = turn * 2.0f * mathf::kPi;
    return {0.5f * std::sin(a), 0, 0.5f * std::cos(a)};
}

} // namespace

std::shared_ptr<Mesh> cube() {
    Builder b;
    face(b, Vector3::forward(), Vector3::up(), 1);
    face(b, Vector3::back(), Vector3::up(), 1);
    face(b, Vector3::right(), Vector3::up(), 1);
    face(b, Vector3::left(), Vector3::up(), 1);
    // The horizontal faces need another up vector, because +Y is parallel to their normals and the
    // cross product would be zero.
    face(b, Vector3::up(), Vector3::forward(), 1);
    face(b, Vector3::down(), Vector3::back(), 1);
    return b.build("Cube");
}

std::shared_ptr<Mesh> sphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int i = 0; i <= rings; ++i) {
        // Latitude runs from -90 degrees at ring 0 to +90 at the last ring, so rows go from the
        // bottom pole to the top.
        const float lat = (static_cast<float>(i) / rings - 0.5f) * mathf::kPi;
        // Goes one past the last segment: the extra column repeats the first position with u = 1,
        // so the texture does not run backwards across the seam. The defaults give 17 rows of 25
        // vertices.
        for (int j = 0; j <= segments; ++j) {
            const float turn = static_cast<float>(j) / segments;
            // Doubling the radius 0.5 circle makes it a unit circle, which the cosine shrinks
            // towards the poles; n is then a unit normal and half of it the position.
            const Vector3 flat = around(turn) * 2.0f * std::cos(lat);
            const Vector3 n{flat.x, std::sin(lat), flat.z};
            b.add(n * 0.5f, n, {turn, static_cast<float>(i) / rings});
        }
    }
    // Longitude grows to the viewer's left when seen from outside.
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // With 24 segments a row has 25 vertices, so i = 1, j = 2 gives br 27, bl 28, tr 52
            // and tl 53.
            const int br = i * row + j, bl = br + 1, tr = br + row, tl = tr + 1;
            b.quad(bl, tl, tr, br);
        }
    return b.build("Sphere");
}

std::shared_ptr<Mesh> cylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    for (int j = 0; j <= segments; ++j) {
        const float turn = static_cast<float>(j) / segments;
        const Vector3 p = around(turn);
        const Vector3 n = p * 2.0f;
        b.add({p.x, -1, p.z}, n, {turn, 0});
        b.add({p.x, 1, p.z}, n, {turn, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // The side stores bottom and top in turn, so column j sits at 2j and 2j + 1, and the next
        // column at 2j + 2 and 2j + 3.
        const int br = 2 * j, tr = br + 1, bl = br + 2, tl = br + 3;
        b.quad(bl, tl, tr, br);
    }
    // The caps add their own rim vertices instead of reusing the side's, because their normals
    // point straight up or down and the edge must stay sharp.
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n{0, y, 0};
        const int center = b.add({0, y, 0}, n, {0.5f, 0.5f});
        const int first = static_cast<int>(b.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const Vector3 p = around(static_cast<float>(j) / segments);
            // The rim's x and z lie within -0.5 to 0.5, so the cap shows a round cut from the
            // middle of the texture.
            b.add({p.x, y, p.z}, n, {0.5f + p.x, 0.5f + p.z});
        }
        // Seen from above the turn runs clockwise, from below counter-clockwise.
        for (int j = 0; j < segments; ++j) {
            if (y > 0)
                b.triangles.insert(b.triangles.end(), {center, first + j, first + j + 1});
            else
                b.triangles.insert(b.triangles.end(), {center, first + j + 1, first + j});
        }
    }
    return b.build("Cylinder");
}

std::shared_ptr<Mesh> plane(int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    const int n = subdivisions;
    for (int iz = 0; iz <= n; ++iz)
        for (int ix = 0; ix <= n; ++ix) {
            const float u = static_cast<float>(ix) / n, v = static_cast<float>(iz) / n;
            b.add({(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, Vector3::up(), {u, v});
        }
    // From above with +Z up on the page, +X is to the right.
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            // Rows hold n + 1 vertices. With n = 10, iz = 1 and ix = 2 give bl 13, br 14, tl 24
            // and tr 25.
            const int bl = iz * (n + 1) + ix, br = bl + 1, tl = bl + n + 1, tr = tl + 1;
            b.quad(bl, tl, tr, br);
        }
    return b.build("Plane");
}

std::shared_ptr<Mesh> quad() {
    Builder b;
    face(b, Vector3::back(), Vector3::up(), 1);
    // face() offsets along the normal; the quad lies in z = 0.
    for (Vector3& v : b.vertices) v.z = 0;
    return b.build("Quad");
}

std::shared_ptr<Mesh> make(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return cube();
    case PrimitiveType::Sphere: return sphere();
    case PrimitiveType::Cylinder: return cylinder();
    case PrimitiveType::Plane: return plane();
    case PrimitiveType::Quad: return quad();
    }
    // Reached only by a value outside the enum, which gets a cube.
    return cube();
}

} // namespace vv::primitives

namespace vv {

GameObject& createPrimitive(PrimitiveType type, std::string name, GameObject* parent) {
    // Indexed by the enum's value, so a new PrimitiveType needs a larger array. Editing one of
    // these meshes changes every object on this thread that shows it.
    thread_local std::shared_ptr<Mesh> shared[5]; // meshes stay with the thread's engine
    auto& mesh = shared[static_cast<int>(type)];
    if (!mesh) mesh = primitives::make(type);
    if (name.empty()) name = mesh->name;
    GameObject& object = Engine::current().createObject(std::move(name), parent);
    object.addComponent<MeshFilter>().mesh = mesh;
    // The material is the shared default; use the renderer's material() to recolour one object
    // alone.
    object.addComponent<MeshRenderer>().materials = {Material::defaultLit()};
    return object;
}

} // namespace vv
