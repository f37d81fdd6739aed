/*
 * Checks boxes, planes and rectangles at their borders, where a hit turns into a miss. Rays go
 * through Ray::make, and the expected distances are in world units even where the direction given
 * is not of unit length. The box and plane tests run tables of rays; the rest checks single
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Geometry.h"

namespace vv {
namespace {

TEST(Bounds, IntersectRayReportsDistanceToTheFirstFace) {
    // The values are centre and half size, so the faces lie at -1 and 1. A ray from z = -5 meets
    // the first after 4.
    const Bounds box{{0, 0, 0}, {1, 1, 1}};
    const struct {
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4},
        {{0, 0, -5}, {0, 0, -1}, false, 0},
        {{0, 0, 0}, {1, 0, 0}, true, 0},               // starts inside
        {{0, 2, -5}, {0, 0, 1}, false, 0},              // passes above
        {{0, 1, -5}, {0, 0, 1}, true, 4},               // grazes the top face
        {{-5, -5, -5}, {1, 1, 1}, true, 4 * std::sqrt(3.0f)},
        {{3, 0.5f, 0}, {-1, 0, 0}, true, 2},
        {{3, 0, 0}, {-1, 0.6f, 0}, false, 0},           // climbs past the corner
    };
    // The ray that climbs past the corner reaches x = 1 after 2 units of x, where y is already 2 *
    // 0.6 = 1.2, above the top at 1.
    for (const auto& c : cases) {
        float distance = -1;
        SCOPED_TRACE(toString(c.origin) + " towards " + toString(c.direction));
        EXPECT_EQ(box.intersectRay(Ray::make(c.origin, c.direction), distance), c.hit);
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
    }
}

TEST(Bounds, EncapsulateContainsAndClosestPoint) {
    Bounds b = Bounds::fromMinMax({0, 0, 0}, {1, 1, 1});
    b.encapsulate(Vector3{-1, 2, 0.5f});
    EXPECT_EQ(b.min(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{1, 2, 1}));
    // Centre 5 with half size 1 spans 4 to 6 in x, so the maximum grows to 6. In y and z the
    // minimum drops to -1.
    b.encapsulate(Bounds{{5, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(b.max(), (Vector3{6, 2, 1}));
    EXPECT_TRUE(b.contains({6, 2, 1}));
    EXPECT_FALSE(b.contains({6.01f, 2, 1}));
    // Each axis is clamped on its own: 10 to 6, 1 stays, -3 to -1.
    EXPECT_EQ(b.closestPoint({10, 1, -3}), (Vector3{6, 1, -1}));
    // The other box starts at x = 6, exactly on this one's face, and touching counts. At 7.5 it
    // starts at 6.5 and misses.
    EXPECT_TRUE(b.intersects(Bounds{{7, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.intersects(Bounds{{7.5f, 0, 0}, {1, 1, 1}}));
    // The amount is added to the full size, not to each side: 7 + 2 = 9, 3 + 2 = 5, 2 + 2 = 4.
    b.expand(2.0f);
    EXPECT_EQ(b.size(), (Vector3{9, 5, 4}));
}

TEST(Plane, RaycastDistanceAndClosestPoint) {
    // The normal has length 3 on purpose. Without normalising, the distances below would come out
    // three times too large.
    const Plane ground = Plane::fromNormalAndPoint({0, 3, 0}, {0, 2, 0});
    const struct {
        Vector3 origin, direction;
        bool hit;
        float enter;
    } cases[] = {
        {{0, 5, 0}, {0, -1, 0}, true, 3},
        {{0, 5, 0}, {0, 1, 0}, false, -3},  // plane behind the ray
        {{0, 5, 0}, {1, 0, 0}, false, 0},   // parallel
        {{0, 0, 0}, {0, 1, 1}, true, 2 * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so the parallel ray's 0 must have been written. A
        // miss behind the origin also reports its negative distance.
        float enter = 99;
        EXPECT_EQ(ground.raycast(Ray::make(c.origin, c.direction), enter), c.hit) << toString(c.direction);
        EXPECT_NEAR(enter, c.enter, 1e-5f) << toString(c.direction);
    }
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint({1, 5, 1}), 3.0f);
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint({1, -1, 1}), -3.0f);
    EXPECT_EQ(ground.closestPointOnPlane({1, 5, 1}), (Vector3{1, 2, 1}));
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    // The far edges, 10 + 100 = 110 and 20 + 50 = 70, are outside, so a point on a border shared
    // by two adjacent rectangles belongs to one of them.
    const Rect r{10, 20, 100, 50};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({109.9f, 69.9f}));
    EXPECT_FALSE(r.contains({110, 30}));
    EXPECT_FALSE(r.contains({50, 70}));
    EXPECT_EQ(r.center(), (Vector2{60, 45}));
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
}

} // namespace
} // namespace vv
