#pragma once
// Rays, planes, axis-aligned boxes and screen rectangles, in world units (metres) or pixels
// for Rect. Pure value types; tests and gameplay queries use them in any phase.
#include "platform/math/Vector.h"

namespace vv {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1}; // unit length when built with make()

    // Normalises direction; a zero direction keeps +Z.
    static Ray make(Vector3 origin, Vector3 direction);
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

// Points p with dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    static Plane fromNormalAndPoint(Vector3 normal, Vector3 point);
    // Normal follows the left-hand rule: clockwise a, b, c seen from the front faces the viewer.
    static Plane fromPoints(Vector3 a, Vector3 b, Vector3 c);

    // Distance along the ray to the plane in enter. True only if the ray hits in front of its
    // origin; enter is negative when the plane lies behind, 0 when the ray is parallel.
    bool raycast(const Ray& ray, float& enter) const;
    // Signed: positive on the side the normal points to.
    float getDistanceToPoint(Vector3 point) const { return dot(normal, point) + distance; }
    bool getSide(Vector3 point) const { return getDistanceToPoint(point) > 0.0f; }
    Vector3 closestPointOnPlane(Vector3 point) const { return point - normal * getDistanceToPoint(point); }
};

// Axis-aligned box; extents are half the size. Faces count as inside.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds fromMinMax(Vector3 min, Vector3 max);

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void setMinMax(Vector3 min, Vector3 max);

    // Grows to include the point / box.
    void encapsulate(Vector3 point);
    void encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (extents by half of it).
    void expand(float amount);
    void expand(Vector3 amount);

    bool contains(Vector3 point) const;
    bool intersects(const Bounds& other) const;
    // Distance along the ray to the first point on the box; 0 when the ray starts inside.
    bool intersectRay(const Ray& ray, float& distance) const;
    // The point of the box nearest to point (point itself when inside).
    Vector3 closestPoint(Vector3 point) const;
    float sqrDistance(Vector3 point) const { return (closestPoint(point) - point).sqrLength(); }
};

// Screen or UI rectangle: x, y is the minimum corner. Contains the min edges, not the max ones.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect fromMinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    bool overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

} // namespace vv
