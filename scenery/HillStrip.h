#pragma once
// The arithmetic of a generated hill strip, apart from any scene: the shape of its grid of
// (xSize + 1) × (ySize + 1) vertices from two octaves of Perlin noise, its triangles, its
// colours by height and the walk along its border that the outline follows. Metres, local to
// the strip's object; row 0 is the flat bottom. Pure functions, callable from any phase.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/physics/CollisionMesh.h"

namespace vv {
class Gradient;
}

namespace velvane::scenery {

// The settings of a strip as GenerateBackground holds them.
struct StripSettings {
    int xSize = 20;
    int ySize = 6;
    float xScale = 1;
    float yScale = 0;
    float noiseAmount = 0;
    float bumpiness = 0;
    float bumpSize = 0;
    float offsetX = 0;
    bool loop = false;
    int degreesOfLoopSmooth = 0;
    int randOffset = 0;
};

// The least sizes a strip with cells and a loop blend needs.
inline constexpr int kMinStripColumns = 2;
inline constexpr int kMinStripRows = 1;

// The blend width as used: degreesOfLoopSmooth clamped to 1 … xSize / 2.
int loopSmoothColumns(const StripSettings& s);

// Height above its row of vertex (x, y): 0 on the bottom row; on a looping strip the last
// columns blend into the noise of the first, and the last column equals the first exactly.
float stripHeight(const StripSettings& s, int x, int y);

struct StripShape {
    std::vector<vv::Vector3> vertices; // row by row from the bottom
    float minBGHeight = 0;
    float maxBGHeight = 0;             // over every vertex above the bottom row
};

// Every vertex, and the range of heights of this build alone.
StripShape stripShape(const StripSettings& s);

// Two triangles a cell, cells row by row, clockwise seen from −z.
std::vector<int> stripTriangles(int xSize, int ySize);

// Each vertex's colour: the gradient at its height's place between the range's ends.
std::vector<vv::Color> stripColors(const std::vector<vv::Vector3>& vertices, const vv::Gradient& gradient,
                                   float minBGHeight, float maxBGHeight);

// The vertex indices the outline passes: from vertex 0 along the border edges (edges of one
// triangle only, linked in triangle order, the first link from a vertex kept), leaving out
// vertices at height 0, until a left-out vertex leads back to vertex 0 or the links run out.
std::vector<int> outlineWalk(const std::vector<vv::Vector3>& vertices, const std::vector<int>& triangles);

// A wall standing on the strip's crest (its top row), halfDepth metres to each side of the
// strip's plane: what falling particles colliding in the x–y plane land on. Empty when there
// is no full top row.
vv::CollisionMesh crestWall(const std::vector<vv::Vector3>& vertices, int xSize, float halfDepth);

} // namespace velvane::scenery
