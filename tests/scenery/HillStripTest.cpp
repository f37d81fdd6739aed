// The strip's arithmetic without a scene: seamless loops, the blend width, the triangle
// order, colours over this build's range and the border walk of the outline.
#include <gtest/gtest.h>

#include "platform/math/Gradient.h"
#include "scenery/HillStrip.h"

namespace velvane::scenery {
namespace {

// Checks the functions that turn a StripSettings value into hills, with no engine involved.
// stripHeight gives the noise height at one grid point, and stripShape gathers the vertices and
// their height range from the same settings. Triangles, colours, the outline and the crest wall
// are then derived from those vertices or from the grid size. Vertices are numbered row by row
// from the bottom with xSize + 1 in a row, so column x of row y is y * (xSize + 1) + x, and the
// tests index by that rule. hills() returns a fresh looping strip of 20 by 6 cells, which each
// test may change freely.
StripSettings hills() {
    StripSettings s;
    s.xSize = 20;
    s.ySize = 6;
    s.xScale = 0.5f;
    s.yScale = 2.5f;
    s.noiseAmount = 0.13f;
    s.bumpiness = 0.9f;
    s.bumpSize = 0.3f;
    s.loop = true;
    s.degreesOfLoopSmooth = 4;
    return s;
}

// Compares floats with exact equality. Copies of a looping strip stand edge to edge, so the last
// column of one lies on the first column of the next, and a small difference would open a step at
// the seam.
TEST(HillStrip, ALoopingStripsLastColumnEqualsItsFirstToTheBit) {
    struct Case {
        int xSize, smooth, randOffset;
        float offsetX;
    };
    // Covers blend widths below and above the permitted range (0 and 99), the narrow strips of 2
    // and 3 columns, and large or negative offsets, where float rounding is most likely to split
    // the two ends.
    const Case cases[] = {{20, 4, 0, 0},      {20, 0, 0, 0},     {20, 99, 17, 0},   {2, 1, 0, 0},
                          {400, 40, 98765, 3.7f}, {7, 3, 12345, -11.25f}, {3, 5, 99998, 0.1f}};
    for (const Case& c : cases) {
        StripSettings s = hills();
        s.xSize = c.xSize;
        s.degreesOfLoopSmooth = c.smooth;
        s.randOffset = c.randOffset;
        s.offsetX = c.offsetX;
        for (int y = 0; y <= s.ySize; ++y) {
            SCOPED_TRACE(testing::Message() << "xSize " << c.xSize << " smooth " << c.smooth << " row " << y);
            EXPECT_EQ(stripHeight(s, s.xSize, y), stripHeight(s, 0, y));
        }
        // The finished vertices are compared as well, since they add the row number to the height
        // and could lose the equality there.
        const StripShape shape = stripShape(s);
        const int w = s.xSize + 1;
        for (int y = 0; y <= s.ySize; ++y)
            EXPECT_EQ(shape.vertices[static_cast<size_t>(y * w + s.xSize)].y, shape.vertices[static_cast<size_t>(y * w)].y);
    }
}

TEST(HillStrip, WithoutLoopTheEndsDifferAndTheSameSettingsGiveTheSameHills) {
    StripSettings s = hills();
    s.loop = false;
    EXPECT_NE(stripHeight(s, s.xSize, 3), stripHeight(s, 0, 3));
    const StripShape a = stripShape(s), b = stripShape(s);
    ASSERT_EQ(a.vertices.size(), 21u * 7u);
    for (size_t i = 0; i < a.vertices.size(); ++i) EXPECT_EQ(a.vertices[i], b.vertices[i]);
    s.randOffset = 4242;
    // Vertex 30 is column 9 of row 1 (30 = 21 + 9). A vertex below 21 would be on the flat bottom
    // row and equal for any offset.
    EXPECT_NE(stripShape(s).vertices[30].y, a.vertices[30].y) << "another random offset, other hills";
}

TEST(HillStrip, TheBlendWidthIsClampedToOneToHalfTheColumns) {
    struct Case {
        int xSize, smooth, expected;
    };
    // The limits are 1 and xSize / 2 in whole numbers: 21 columns give 10, and 2 columns leave 1
    // as the sole choice.
    for (const Case c : {Case{20, 0, 1}, Case{20, -3, 1}, Case{20, 4, 4}, Case{20, 10, 10}, Case{20, 11, 10},
                         Case{21, 50, 10}, Case{2, 5, 1}}) {
        StripSettings s;
        s.xSize = c.xSize;
        s.degreesOfLoopSmooth = c.smooth;
        EXPECT_EQ(loopSmoothColumns(s), c.expected) << c.xSize << " " << c.smooth;
    }
}

TEST(HillStrip, VerticesStandOnTheirRowsWithAFlatBottomAndColumnsXScaleApart) {
    const StripSettings s = hills();
    const StripShape shape = stripShape(s);
    const int w = s.xSize + 1;
    for (int x = 0; x <= s.xSize; ++x) {
        EXPECT_EQ(shape.vertices[static_cast<size_t>(x)].y, 0.0f);
        EXPECT_FLOAT_EQ(shape.vertices[static_cast<size_t>(x)].x, 0.5f * static_cast<float>(x));
    }
    // A vertex's y is its row number plus the noise height, so column 5 of row 2, at index 2 * 21
    // + 5 = 47, stands at 2 + h.
    const float h = stripHeight(s, 5, 2);
    EXPECT_FLOAT_EQ(shape.vertices[static_cast<size_t>(2 * w + 5)].y, 2 + h);
    EXPECT_GT(h, 0.0f);
    EXPECT_EQ(shape.minBGHeight, 0.0f);
    // Starting from 0 is enough, because the bottom row lies at exactly 0 and the maximum can't be
    // lower.
    float top = 0;
    for (const auto& v : shape.vertices) top = std::max(top, v.y);
    EXPECT_EQ(shape.maxBGHeight, top);
}

TEST(HillStrip, TheCrestWallStandsOnTheTopRowAcrossThePlaneAndNothingElse) {
    const StripSettings s = hills();
    const StripShape shape = stripShape(s);
    const vv::CollisionMesh wall = crestWall(shape.vertices, s.xSize, 3);
    // Index of the first vertex in the top row: 147 - 21 = 126.
    const size_t top = shape.vertices.size() - static_cast<size_t>(s.xSize + 1);
    ASSERT_EQ(wall.vertices.size(), 2 * static_cast<size_t>(s.xSize + 1));
    // Each crest vertex appears twice in a row, first at z = -3 and then at z = 3, so i / 2 is the
    // column and the parity of i is the side. 21 columns give 42 wall vertices.
    for (size_t i = 0; i < wall.vertices.size(); ++i) {
        const vv::Vector3 crest = shape.vertices[top + i / 2];
        EXPECT_EQ(wall.vertices[i].x, crest.x);
        EXPECT_EQ(wall.vertices[i].y, crest.y);
        EXPECT_EQ(wall.vertices[i].z, i % 2 ? 3.0f : -3.0f);
    }
    // One quad for each of the 20 cells along the crest, two triangles each, 120 indices.
    ASSERT_EQ(wall.triangles.size(), 6 * static_cast<size_t>(s.xSize));
    for (int v : wall.triangles) EXPECT_LT(static_cast<size_t>(v), wall.vertices.size());
    // No top row to stand on: one row alone, or no columns.
    EXPECT_TRUE(crestWall({shape.vertices.begin(), shape.vertices.begin() + s.xSize + 1}, s.xSize, 3).vertices.empty());
    // Without columns there is no span between two crest points, so no triangle can be made.
    EXPECT_TRUE(crestWall(shape.vertices, 0, 3).triangles.empty());
}

TEST(HillStrip, EachBuildMeasuresItsOwnRange) {
    StripSettings s = hills();
    s.yScale = 40;
    const float tall = stripShape(s).maxBGHeight;
    s.yScale = 1;
    // Built after the tall strip on purpose: a range remembered between builds would keep the old
    // maximum, and the colours below would never reach white.
    const StripShape low = stripShape(s);
    EXPECT_LT(low.maxBGHeight, tall);
    vv::Gradient grad({{vv::Color::black(), 0}, {vv::Color::white(), 1}}, {});
    const auto colors = stripColors(low.vertices, grad, low.minBGHeight, low.maxBGHeight);
    float brightest = 0;
    for (const auto& c : colors) brightest = std::max(brightest, c.r);
    EXPECT_FLOAT_EQ(brightest, 1.0f) << "the highest vertex of this build takes the gradient's end";
    // Vertex 0 is on the bottom row, at the minimum, and takes the black start of the gradient.
    EXPECT_FLOAT_EQ(colors[0].r, 0.0f);
}

TEST(HillStrip, TrianglesRunRowByRowTwoACellClockwiseFromTheFront) {
    // In a single cell 0 and 1 are the bottom corners and 2 and 3 the top ones. Both triangles
    // share the diagonal from 1 to 2 and turn the same way; reversing one would make it face
    // backwards.
    EXPECT_EQ(stripTriangles(1, 1), (std::vector<int>{0, 2, 1, 1, 2, 3}));
    const auto t = stripTriangles(3, 2);
    ASSERT_EQ(t.size(), 36u);
    // Row 0 has three cells of 6 indices, so row 1 starts at index 18. With four vertices in a row
    // its first cell has the corners 4, 5, 8 and 9.
    EXPECT_EQ(std::vector<int>(t.begin() + 18, t.begin() + 24), (std::vector<int>{4, 8, 5, 5, 8, 9})) << "row 1, cell 0";
    EXPECT_TRUE(stripTriangles(0, 6).empty());
    EXPECT_TRUE(stripTriangles(20, 0).empty());
}

TEST(HillStrip, TheOutlineClimbsTheLeftSideCrossesTheCrestAndComesDownTheRight) {
    StripSettings s = hills();
    s.xSize = 3;
    s.ySize = 2;
    const StripShape shape = stripShape(s);
    // W = 4: up 4, 8; along 9, 10, 11; down 7; then the bottom row back to vertex 0.
    EXPECT_EQ(outlineWalk(shape.vertices, stripTriangles(3, 2)), (std::vector<int>{4, 8, 9, 10, 11, 7}));
    const StripShape wide = stripShape(hills());
    const auto walk = outlineWalk(wide.vertices, stripTriangles(20, 6));
    // The length is ySize up, xSize along and ySize - 1 down, here 31.
    EXPECT_EQ(walk.size(), 6u + 20u + 5u);
    // The walk begins and ends on row 1, at its left end 21 and its right end 41, so no bottom
    // vertex is drawn.
    EXPECT_EQ(walk.front(), 21);
    EXPECT_EQ(walk.back(), 21 + 20);
}

TEST(HillStrip, AWalkWithoutCellsEndsWhenItsLinksRunOut) {
    // Vertices without triangles have no border edges to follow, so the result is empty rather
    // than a lone starting point.
    EXPECT_TRUE(outlineWalk(stripShape(hills()).vertices, {}).empty());
    EXPECT_TRUE(outlineWalk({}, {}).empty());
    // A ring with no bottom row closes on itself once, then the walk stops.
    const std::vector<vv::Vector3> raised{{0, 1, 0}, {0, 2, 0}, {1, 1, 0}};
    // Three border vertices plus the one step that closes the ring. Since no vertex lies at height
    // 0 to end the walk, a missing stop would circle forever.
    EXPECT_EQ(outlineWalk(raised, {0, 1, 2}).size(), 4u);
}

} // namespace
} // namespace velvane::scenery
