/*
 * Checks mesh geometry without drawing anything: normals computed from triangles, the winding of
 * the built-in shapes, bounds, and the refusal of bad index lists. Triangles are triples of
 * indices into the vertex list, and the cross product of two edges, taken in index order, points
 * out of the front face. The expected normals and the winding test both rest on that rule.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

using namespace vv;

TEST(Mesh, RecalculatedNormalsOfAQuadAreItsFaceNormal) {
    auto mesh = primitives::quad();
    // The quad comes with normals of its own; emptying them ensures that the four checked below
    // were computed.
    mesh->setNormals({});
    mesh->recalculateNormals();
    ASSERT_EQ(mesh->normals().size(), 4u);
    // The quad faces a camera that looks along +Z.
    for (const Vector3& n : mesh->normals()) EXPECT_TRUE(approxEqual(n, Vector3::back(), 1e-6f)) << toString(n);
}

TEST(Mesh, RecalculatedNormalsAreSmoothAcrossSharedVertices) {
    // Two triangles folded 90 degrees along a shared edge: the edge's vertices take the mean.
    auto mesh = Mesh::create("fold");
    // Vertices 0 and 1 form the shared edge. The first triangle's edges give (0,1,0) x (1,0,0) =
    // (0,0,-1), the second's (0,0,-1) x (0,1,0) = (1,0,0).
    mesh->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}});
    ASSERT_TRUE(mesh->setTriangles({0, 1, 2, 0, 3, 1}));
    mesh->recalculateNormals();
    const auto& n = mesh->normals();
    EXPECT_TRUE(approxEqual(n[2], {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(approxEqual(n[3], {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(approxEqual(n[0], Vector3{1, 0, -1}.normalized(), 1e-5f));
}

TEST(Mesh, PrimitivesWindTheirTrianglesTowardsTheirNormals) {
    // A triangle wound the wrong way would be culled as a back face and vanish.
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Plane, PrimitiveType::Quad};
    for (PrimitiveType type : types) {
        auto mesh = primitives::make(type);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto t = mesh->triangles();
        ASSERT_FALSE(t.empty());
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (face.sqrLength() < 1e-12f) continue; // pole triangles of the sphere
            // The vertex normals are summed, not averaged, since only the sign of the dot product
            // matters.
            if (dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << mesh->name;
    }
}

TEST(Mesh, BoundsFollowTheVertices) {
    auto mesh = primitives::cylinder();
    EXPECT_TRUE(approxEqual(mesh->bounds().center, {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(approxEqual(mesh->bounds().extents, {0.5f, 1, 0.5f}, 1e-5f));
    // No recalculation is asked for: setting the vertices must be enough to renew the bounds.
    mesh->setVertices({{1, 2, 3}, {-1, 5, 3}});
    EXPECT_TRUE(approxEqual(mesh->bounds().min(), {-1, 2, 3}));
    EXPECT_TRUE(approxEqual(mesh->bounds().max(), {1, 5, 3}));
}

TEST(Mesh, BadTrianglesAreRefusedWithALogLine) {
    LogCapture log;
    auto mesh = Mesh::create("strip");
    mesh->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(mesh->setTriangles({0, 1, 2}));
    EXPECT_FALSE(mesh->setTriangles({0, 1, 3}));
    EXPECT_TRUE(log.contains("mesh \"strip\": triangle index 3 is out of range"));
    // Two indices make no whole triangle. Both refused calls must leave the earlier list in place.
    EXPECT_FALSE(mesh->setTriangles({0, 1}));
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
}
