/*
 * Computes a hill strip as plain arrays from its settings. stripShape asks stripHeight for each
 * vertex and stores them row by row from the bottom, and other functions depend on that layout:
 * stripTriangles works out its indices from it, and crestWall takes the last xSize + 1 vertices as
 * the top row. outlineWalk instead finds the border from the triangles and tells the bottom by its
 * height of 0. Nothing is kept between calls.
 */
#include "scenery/HillStrip.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "platform/math/Gradient.h"
#include "platform/math/Mathf.h"

namespace velvane::scenery {
namespace {

// noiseAmount and bumpiness set how quickly the noise changes from column to column, yScale and
// bumpSize how high it reaches. A height factor of 0 switches its octave off.
float noiseAt(const StripSettings& s, float u, float v) {
    return vv::mathf::perlinNoise(u * s.noiseAmount, v * s.noiseAmount) * s.yScale +
           vv::mathf::perlinNoise(u * s.bumpiness, v * s.bumpiness) * s.bumpSize;
}

// a at t = 0 and b itself at t = 1, so a blended end repeats its target to the bit.
float blendExact(float a, float b, float t) { return (1.0f - t) * a + t * b; }

} // namespace

int loopSmoothColumns(const StripSettings& s) {
    // The inner max keeps the upper limit at 1 or more, since std::clamp is undefined when its
    // limits cross. With xSize 20, a setting of 15 gives 10 and 0 gives 1. stripHeight divides by
    // the result, so it must not be 0.
    return std::clamp(s.degreesOfLoopSmooth, 1, std::max(1, s.xSize / 2));
}

float stripHeight(const StripSettings& s, int x, int y) {
    if (y == 0) return 0;
    const int smooth = loopSmoothColumns(s);
    const float v = static_cast<float>(y) + static_cast<float>(s.randOffset);
    // Shifting by smooth leaves a stretch of noise just before the first column. The blend at the
    // strip's end runs through that stretch and so arrives smoothly at the first column's height.
    const float u = s.offsetX + static_cast<float>(x) + static_cast<float>(smooth) + static_cast<float>(s.randOffset);
    const float n = noiseAt(s, u, v);
    // With xSize 20 and smooth 4 the blend starts at column 16, still pure noise of its own;
    // column 18 is half and half, and column 20 takes the first column's value.
    const int blendFrom = s.xSize - smooth;
    if (!s.loop || x < blendFrom) return n;
    // The first column's u: offsetX + 0 + smooth + randOffset, summed in the same order.
    const int d = x - blendFrom;
    const float first = noiseAt(s, s.offsetX + static_cast<float>(d) + static_cast<float>(s.randOffset), v);
    return blendExact(n, first, static_cast<float>(d) / static_cast<float>(smooth));
}

StripShape stripShape(const StripSettings& s) {
    StripShape shape;
    // A negative size counts as 0, so there is at least one vertex.
    const int columns = std::max(s.xSize, 0) + 1;
    const int rows = std::max(s.ySize, 0) + 1;
    shape.vertices.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    bool anyAbove = false;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const float height = static_cast<float>(y) + stripHeight(s, x, y);
            shape.vertices.push_back({s.xScale * static_cast<float>(x), height, 0});
            if (y == 0) continue;
            // The maximum starts from the first vertex above the bottom row, so it can be negative
            // when all of them lie below 0. The minimum starts at 0 and can only go lower.
            if (!anyAbove) {
                shape.maxBGHeight = height;
                anyAbove = true;
            }
            shape.minBGHeight = std::min(shape.minBGHeight, height);
            shape.maxBGHeight = std::max(shape.maxBGHeight, height);
        }
    }
    return shape;
}

std::vector<int> stripTriangles(int xSize, int ySize) {
    std::vector<int> triangles;
    if (xSize < 1 || ySize < 1) return triangles;
    triangles.reserve(static_cast<size_t>(xSize) * static_cast<size_t>(ySize) * 6);
    const int w = xSize + 1;
    for (int y = 0; y < ySize; ++y) {
        for (int x = 0; x < xSize; ++x) {
            // w is the step from a vertex to the one above it. With xSize 2, w is 3 and the second
            // cell of the bottom row gives 1, 4, 2 and 2, 4, 5; the two triangles share the edge
            // from 2 to 4.
            const int v = y * w + x;
            triangles.insert(triangles.end(), {v, v + w, v + 1, v + 1, v + w, v + w + 1});
        }
    }
    return triangles;
}

std::vector<vv::Color> stripColors(const std::vector<vv::Vector3>& vertices, const vv::Gradient& gradient,
                                   float minBGHeight, float maxBGHeight) {
    std::vector<vv::Color> colors;
    colors.reserve(vertices.size());
    for (const vv::Vector3& v : vertices)
        colors.push_back(gradient.evaluate(vv::mathf::inverseLerp(minBGHeight, maxBGHeight, v.y)));
    return colors;
}

std::vector<int> outlineWalk(const std::vector<vv::Vector3>& vertices, const std::vector<int>& triangles) {
    std::vector<int> walk;
    if (vertices.empty()) return walk;
    // The smaller index goes into the high half, so an edge counts as the same one in either
    // direction. Inner edges reach a count of 2, border edges stay at 1.
    const auto key = [](int a, int b) {
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | static_cast<std::uint32_t>(std::max(a, b));
    };
    std::unordered_map<std::uint64_t, int> uses;
    uses.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e) ++uses[key(triangles[t + e], triangles[t + (e + 1) % 3])];
    constexpr int kNone = -1;
    std::vector<int> link(vertices.size(), kNone);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const int from = triangles[t + e], to = triangles[t + (e + 1) % 3];
            // Links keep the direction of their triangle, and as all triangles wind the same way
            // the links lead round the border in one direction.
            if (uses[key(from, to)] == 1 && link[static_cast<size_t>(from)] == kNone)
                link[static_cast<size_t>(from)] = to;
        }
    }
    // Each vertex is passed at most once on a border; the bound stops a border that never
    // closes.
    int v = 0;
    // For a single cell with vertices 0 and 1 below 2 and 3, the links are 0 to 2, 2 to 3, 3 to 1
    // and 1 to 0. The walk skips 0, takes 2 and 3, skips 1 and stops there because 1 leads back to
    // 0.
    for (size_t step = 0; step <= vertices.size(); ++step) {
        const int next = link[static_cast<size_t>(v)];
        if (vertices[static_cast<size_t>(v)].y != 0) {
            walk.push_back(v);
        } else if (next == 0) {
            break;
        }
        // Must come before the step, as kNone is no valid index.
        if (next == kNone) break;
        v = next;
    }
    return walk;
}

vv::CollisionMesh crestWall(const std::vector<vv::Vector3>& vertices, int xSize, float halfDepth) {
    vv::CollisionMesh wall;
    const size_t w = static_cast<size_t>(std::max(0, xSize)) + 1;
    // Two full rows are the least that has a crest above the bottom.
    if (xSize < 1 || vertices.size() < 2 * w) return wall;
    for (size_t i = vertices.size() - w; i < vertices.size(); ++i) {
        const vv::Vector3 v = vertices[i];
        // Each column adds a pair, so column x owns indices 2x and 2x + 1. The triangles below
        // rely on this: the first two columns give 0, 1, 2 and 2, 1, 3.
        wall.vertices.push_back({v.x, v.y, v.z - halfDepth});
        wall.vertices.push_back({v.x, v.y, v.z + halfDepth});
    }
    for (int x = 0; x < xSize; ++x) {
        const int a = 2 * x;
        wall.triangles.insert(wall.triangles.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return wall;
}

} // namespace velvane::scenery
