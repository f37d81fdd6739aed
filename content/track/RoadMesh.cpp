/*
 * Turns each run of a road profile into two meshes: coloured faces for drawing and bare triangles
 * for collision. addRoad walks the runs in order and hands each to the helpers, which join
 * neighbouring points into strips across z. Both meshes take the same profile points, so the
 * ridden surface follows the drawn one.
 */
#include "content/track/RoadMesh.h"

#include <algorithm>
#include <cmath>

#include "content/track/MeshBuilder.h"
#include "content/track/RoadProfile.h"
#include "platform/physics/CollisionMesh.h"

namespace velvane::content::track {

using vv::Color;
using vv::Vector2;
using vv::Vector3;

namespace {

Vector3 at(Vector2 p, float z) { return {p.x, p.y, z}; }
Vector3 normal3(float pitch) {
    const Vector2 n = profileNormal(pitch);
    return {n.x, n.y, 0};
}
Vector3 tangent3(float pitch) {
    const Vector2 t = profileTangent(pitch);
    return {t.x, t.y, 0};
}
// The underside of the slab below a surface point.
Vector2 bottom(const ProfilePoint& p, const RoadStyle& style) {
    const Vector2 surface = p.position;
    // This case returns first, so solidToFloor and floorY have no effect on a slab laid along its
    // normal.
    if (style.underNormal) return surface - profileNormal(p.pitchDegrees) * style.thickness;
    const float under = surface.y - style.thickness;
    // With thickness 0.6 and floorY -0.6, a surface at y 2 reaches down to -0.6 instead of 1.4,
    // while one at y -1 keeps its full thickness and ends at -1.6.
    return {surface.x, style.solidToFloor ? std::min(under, style.floorY) : under};
}

void addSurface(const ProfileRun& run, const RoadStyle& style, MeshBuilder& visual) {
    const float half = kRoadWidth * 0.5f;
    const float lanes[] = {-half, -half + kKerbWidth, half - kKerbWidth, half};
    for (size_t i = 1; i < run.size(); ++i) {
        const ProfilePoint& a = run[i - 1];
        const ProfilePoint& b = run[i];
        // The segment's midpoint picks the stripe, so rounding at a stripe's edge cannot flip the
        // colour: 1 m steps from 2 to 4 have midpoints 2.5 and 3.5, both in stripe 1, the
        // alternate colour.
        const bool alt = static_cast<long>(std::floor((a.distance + b.distance) * 0.5f / kStripeLength)) % 2 == 1;
        for (int strip = 0; strip < 3; ++strip) {
            const Color c = strip == 1 ? (alt ? style.laneAlt : style.lane) : (alt ? style.kerbAlt : style.kerb);
            const float z0 = lanes[strip], z1 = lanes[strip + 1];
            // Each point's own pitch gives its normal, so segments meeting there shade smoothly
            // although each strip adds its own vertices for its colour.
            const Vector3 na = normal3(a.pitchDegrees), nb = normal3(b.pitchDegrees);
            visual.quad(visual.vertex(at(a.position, z0), na, c), visual.vertex(at(b.position, z0), nb, c),
                        visual.vertex(at(b.position, z1), nb, c), visual.vertex(at(a.position, z1), na, c),
                        (na + nb) * 0.5f);
        }
        const Vector2 da = bottom(a, style), db = bottom(b, style);
        for (float z : {-half, half})
            visual.face(at(a.position, z), at(b.position, z), at(db, z), at(da, z), {0, 0, z < 0 ? -1.0f : 1.0f},
                        style.side);
        visual.face(at(da, -half), at(db, -half), at(db, half), at(da, half), Vector3::down(), style.side);
    }
}

void addEnd(const ProfilePoint& p, Vector3 outward, const RoadStyle& style, MeshBuilder& visual) {
    const float half = kRoadWidth * 0.5f;
    const Vector2 d = bottom(p, style);
    visual.face(at(p.position, -half), at(p.position, half), at(d, half), at(d, -half), outward, style.side);
}

void addSolidEnd(const ProfilePoint& p, const RoadStyle& style, vv::CollisionMesh& surface) {
    const float half = kRoadWidth * 0.5f;
    const Vector2 d = bottom(p, style);
    // Indices count from what the mesh already holds, because runs and end faces share one vertex
    // list.
    const int first = static_cast<int>(surface.vertices.size());
    for (Vector3 v : {at(p.position, -half), at(p.position, half), at(d, half), at(d, -half)})
        surface.vertices.push_back(v);
    surface.triangles.insert(surface.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void addCollisionSurface(const ProfileRun& run, vv::CollisionMesh& surface) {
    const float half = kRoadWidth * 0.5f;
    const int first = static_cast<int>(surface.vertices.size());
    for (const ProfilePoint& p : run) {
        surface.vertices.push_back(at(p.position, -half));
        surface.vertices.push_back(at(p.position, half));
    }
    for (int i = 1; i < static_cast<int>(run.size()); ++i) {
        // Point k owns vertices first + 2k (z -1.5) and first + 2k + 1 (z 1.5). With first 0,
        // segment 1 gives triangles 0, 1, 3 and 0, 3, 2.
        const int a = first + 2 * (i - 1), b = first + 2 * i;
        surface.triangles.insert(surface.triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

} // namespace

void addRoad(const RoadProfile& profile, const RoadStyle& style, MeshBuilder& visual, vv::CollisionMesh& surface) {
    const auto& runs = profile.runs();
    for (size_t r = 0; r < runs.size(); ++r) {
        const ProfileRun& run = runs[r];
        // A gap with nothing drawn after it leaves a run of one point, which has no segment to
        // build. It still counts in runs.size(), so the run before it gets a solid end.
        if (run.size() < 2) continue;
        addSurface(run, style, visual);
        addCollisionSurface(run, surface);
        const Vector3 backward = -tangent3(run.front().pitchDegrees), forward = tangent3(run.back().pitchDegrees);
        addEnd(run.front(), backward, style, visual);
        addEnd(run.back(), forward, style, visual);
        if (r > 0) addSolidEnd(run.front(), style, surface);
        if (r + 1 < runs.size()) addSolidEnd(run.back(), style, surface);
    }
}

} // namespace velvane::content::track
