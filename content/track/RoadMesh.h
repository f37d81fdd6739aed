#pragma once
// The road slab of a module, generated from its profile: the surface extruded across the road's
// width with striped lanes and kerbs, side walls, a bottom and end faces, for drawing; and the
// surface alone for the wheels to ride on. Where a run ends at a gap its end face is solid too,
// so a cart that falls short hits the landing's front. At the module's own ends the collision
// surface has no face: modules meet flush, and wheel rays find no lip at the joint.
#include "platform/math/Color.h"

namespace vv {
struct CollisionMesh;
}

namespace velvane::content::track {

class MeshBuilder;
class RoadProfile;

inline constexpr float kRoadWidth = 3.0f;      // metres across (z from −1.5 to 1.5)
inline constexpr float kRoadThickness = 0.6f;  // metres of slab below the surface
inline constexpr float kKerbWidth = 0.25f;     // metres of kerb on either edge
inline constexpr float kStripeLength = 2.0f;   // metres of each stripe along the road

struct RoadStyle {
    vv::Color lane{0.30f, 0.31f, 0.34f, 1};
    vv::Color laneAlt{0.36f, 0.37f, 0.40f, 1};
    vv::Color kerb{0.92f, 0.92f, 0.90f, 1};
    vv::Color kerbAlt{0.80f, 0.18f, 0.15f, 1};
    vv::Color side{0.47f, 0.34f, 0.22f, 1};
    float thickness = kRoadThickness;
    // When set, the slab reaches down at least to this height (a kicker stands on solid ground).
    bool solidToFloor = false;
    float floorY = -kRoadThickness;
    // When set, the slab lies under the surface along its normal, not straight down (a loop,
    // whose upper half faces the ground).
    bool underNormal = false;
};

void addRoad(const RoadProfile& profile, const RoadStyle& style, MeshBuilder& visual, vv::CollisionMesh& surface);

} // namespace velvane::content::track
