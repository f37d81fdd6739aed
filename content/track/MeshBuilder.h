#pragma once
// Collects coloured, lit geometry for the module kit and turns it into a mesh. Faces are given
// with the normal they should show; the builder orders their corners so that the front faces
// the way the normal points. Flat-shaded solids (boxes, prisms from an x–y outline extruded
// along z, discs) cover the props; the road slab adds its own strips. Metres, local space.
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace vv {
class Mesh;
}

namespace velvane::content::track {

class MeshBuilder {
public:
    int vertex(vv::Vector3 position, vv::Vector3 normal, vv::Color color);
    // A triangle or quad of existing vertices, turned to face along normal.
    void triangle(int a, int b, int c, vv::Vector3 normal);
    void quad(int a, int b, int c, int d, vv::Vector3 normal);
    // A flat quad with its own vertices (corners in order around its edge).
    void face(vv::Vector3 a, vv::Vector3 b, vv::Vector3 c, vv::Vector3 d, vv::Vector3 normal, vv::Color color);

    void box(vv::Vector3 center, vv::Vector3 size, vv::Color color);
    // A convex outline in the x–y plane (corners in order) extruded over [zMin, zMax].
    void prism(const std::vector<vv::Vector2>& outline, float zMin, float zMax, vv::Color color) {
        prism(outline, zMin, zMax, color, color);
    }
    // The same with the two end faces (at zMin and zMax) in their own colour.
    void prism(const std::vector<vv::Vector2>& outline, float zMin, float zMax, vv::Color sides, vv::Color ends);
    // A round disc facing ±z: centre, radius, thickness along z.
    void disc(vv::Vector3 center, float radius, float thickness, vv::Color rim, vv::Color faces, int segments = 24);
    // An upright cylinder: centre of its base, radius, height.
    void column(vv::Vector3 base, float radius, float height, vv::Color color, int segments = 16);

    const std::vector<vv::Vector3>& positions() const { return m_positions; }
    const std::vector<int>& triangles() const { return m_triangles; }
    std::shared_ptr<vv::Mesh> build(const char* name) const;

private:
    std::vector<vv::Vector3> m_positions;
    std::vector<vv::Vector3> m_normals;
    std::vector<vv::Color> m_colors;
    std::vector<int> m_triangles;
};

} // namespace velvane::content::track
