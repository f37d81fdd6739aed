// The colliders' Bullet side: the shape each kind of collider builds, and what a collider reads
// back from the world.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/backend/WorldImpl.h"
#include "platform/physics/detail/PhysicsAccess.h"

namespace vv {

namespace backend {

namespace {

// Scaling can mirror or flatten the box, so the half extents are absolute values, and each is
// raised to a minimum before the shape is built. The volume comes from those raised values, so a
// flat box still reports a little more than zero.
bool buildBox(const BoxCollider& collider, BuiltShape& out, Vector3 worldScale) {
    const Vector3 s = scale(collider.size(), worldScale);
    Vector3 half{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    if (!isFinite(half)) {
        log::warning("BoxCollider on " + collider.gameObject().path() + " has a non-finite size; it has no shape");
        return false;
    }
    // A flat box stays a thin slab; Bullet's rounding margin must fit inside the box.
    constexpr float kThinnest = 0.0005f;
    half = max(half, Vector3::one() * kThinnest);
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // The margin is at most half the thinnest half extent. A 1 x 1 x 0 box gets half extents 0.5,
    // 0.5, 0.0005 and a margin of 0.00025, while a 1 x 1 x 1 box gets the full 0.04.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    out.volume = 8.0f * half.x * half.y * half.z;
    return true;
}

// A sphere can't become an ellipsoid, so the axis with the largest absolute scale sets the radius:
// radius 0.5 under scale (1, -2, 1) gives 1.
bool buildSphere(const SphereCollider& sphere, BuiltShape& out, Vector3 worldScale) {
    const float largest = std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
    const float radius = std::fabs(sphere.radius()) * largest;
    // Written as a negated comparison so that a NaN radius is refused together with zero.
    if (!(radius > 0) || !std::isfinite(radius)) {
        log::warning("SphereCollider on " + sphere.gameObject().path() + " has no usable radius; it has no shape");
        return false;
    }
    out.shape = std::make_unique<btSphereShape>(radius);
    out.volume = 4.0f / 3.0f * mathf::kPi * radius * radius * radius;
    return true;
}

// The direction doubles as an index into the scale: that axis stretches the height, and the larger
// of the other two stretches the radius. For index 1, the others are 2 and 0.
bool buildCapsule(const CapsuleCollider& capsule, BuiltShape& out, Vector3 worldScale) {
    const float s[3] = {std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)};
    const int axis = static_cast<int>(capsule.direction());
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = std::fabs(capsule.radius()) * across;
    const float height = std::fabs(capsule.height()) * s[axis];
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(height)) {
        log::warning("CapsuleCollider on " + capsule.gameObject().path() + " has no usable radius; it has no shape");
        return false;
    }
    // Height counts the round caps, but Bullet wants just the straight part between them. Radius
    // 0.5 and height 2 leave 1; a height below twice the radius leaves 0, which makes a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (capsule.direction()) {
    case CapsuleDirection::X: out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder); break;
    case CapsuleDirection::Y: out.shape = std::make_unique<btCapsuleShape>(radius, cylinder); break;
    case CapsuleDirection::Z: out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder); break;
    }
    // Cylinder plus the two caps, which together form one sphere. Radius 0.5 with a straight part
    // of 1 gives about 1.31.
    out.volume = mathf::kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
    return true;
}

// Checks the source mesh, copies its scaled vertices and its usable triangles into out, then
// builds either a convex hull or a triangle mesh from them. The triangle mesh keeps using the
// arrays in out; the hull doesn't need them.
bool buildMesh(const MeshCollider& collider, BuiltShape& out, Vector3 worldScale, bool onBody) {
    auto reject = [&](const std::string& why) {
        log::warning("MeshCollider on " + collider.gameObject().path() + ": " + why + "; it has no shape");
        return false;
    };
    if (!collider.sharedMesh()) return reject("no mesh");
    const CollisionMesh& mesh = *collider.sharedMesh();
    if (mesh.vertices.size() < 3 || mesh.triangles.size() < 3) return reject("fewer than one triangle");
    if (mesh.triangles.size() % 3 != 0) return reject("the triangle list is not a multiple of three");
    // The index check has to come before the loops below, because the vertex lambda reads the
    // array without a bounds check.
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    for (int index : mesh.triangles)
        if (index < 0 || index >= vertexCount) return reject("a triangle index is out of range");
    for (const Vector3& v : mesh.vertices)
        if (!isFinite(v)) return reject("a vertex is not finite");

    out.vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        const Vector3 s = scale(v, worldScale);
        out.vertices.insert(out.vertices.end(), {s.x, s.y, s.z});
    }
    auto vertex = [&](int i) {
        const size_t k = static_cast<size_t>(i) * 3;
        return Vector3{out.vertices[k], out.vertices[k + 1], out.vertices[k + 2]};
    };
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // The squared length of the cross product is four times the squared area, so triangles of
        // about 5e-7 square units or less are dropped. The test uses scaled vertices, so a scale
        // of zero on one axis can remove triangles too.
        if (cross(vertex(b) - vertex(a), vertex(c) - vertex(a)).sqrLength() <= 1e-12f) continue;
        out.indices.insert(out.indices.end(), {a, b, c});
        // Maps each kept triangle to its place in the source mesh. If the second of three
        // triangles is dropped, the map holds 0 and 2.
        out.triangleMap.push_back(static_cast<int>(t / 3));
    }
    if (out.indices.empty()) return reject("every triangle has zero area");

    // The local names min and max hide the vector functions, hence the vv:: qualifier in the loop.
    // Vertices that no kept triangle uses don't widen the box.
    Vector3 min = vertex(out.indices[0]), max = min;
    for (int i : out.indices) {
        min = vv::min(min, vertex(i));
        max = vv::max(max, vertex(i));
    }
    const Vector3 size = max - min;
    // This is the volume of the bounding box, not of the enclosed solid, and it is 0 for a mesh
    // lying flat in an axis plane.
    out.volume = size.x * size.y * size.z;

    // Bullet's BVH triangle mesh is meant for static geometry, so a mesh on a body becomes a hull
    // even when convex is not set.
    if (onBody || collider.convex()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which then runs once after the loop.
        // Vertices shared by triangles are added repeatedly; optimizing the hull reduces the
        // points to those it needs.
        for (int i : out.indices) hull->addPoint(toBt(vertex(i)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        out.shape = std::move(hull);
        // The hull has copied its points, so the arrays are released. An empty triangleMap
        // therefore goes with a hull.
        out.indices.clear();
        out.triangleMap.clear();
        out.vertices.clear();
        return true;
    }
    // Bullet stores these pointers and copies no data. The index and vertex arrays in out must not
    // be resized while the shape exists.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(out.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    out.mesh = std::make_unique<btTriangleIndexVertexArray>();
    out.mesh->addIndexedMesh(part, PHY_INTEGER);
    // The shape refers to out.mesh, and below it is also given out.edges, so both have to outlive
    // it.
    auto triangles = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    out.edges = std::make_unique<btTriangleInfoMap>();
    // Records how neighbouring triangles meet, so that contacts on inner edges can be corrected
    // and objects don't catch on the seams of a smooth surface.
    btGenerateInternalEdgeInfo(triangles.get(), out.edges.get());
    out.shape = std::move(triangles);
    return true;
}

} // namespace

// Picks the builder by the collider's dynamic type. The center is stored as the collider gives it,
// without worldScale, and a mesh leaves it untouched. On false, out may be partly filled and has
// no shape; a collider of any other type also ends in false.
bool buildShape(const Collider& collider, BuiltShape& out, Vector3 worldScale, bool onBody) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        out.center = box->center();
        return buildBox(*box, out, worldScale);
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        out.center = sphere->center();
        return buildSphere(*sphere, out, worldScale);
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        out.center = capsule->center();
        return buildCapsule(*capsule, out, worldScale);
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) return buildMesh(*mesh, out, worldScale, onBody);
    return false;
}

} // namespace backend

// A placed collider answers from its stored owner, which may be null. Otherwise the search goes
// from its own object up through the parents, passing over bodies that are inactive or disabled.
Rigidbody* Collider::attachedRigidbody() const {
    if (m_state && m_state->mode != backend::ColliderMode::Unplaced) return m_state->owner;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!PhysicsWorld::current() || !m_state) return Bounds{transform().position(), {}};
    // Has to run before the mode is read, so that the answer reflects pending changes.
    detail::PhysicsAccess::sync();
    btVector3 min, max;
    switch (m_state->mode) {
    case backend::ColliderMode::Standalone:
        m_state->object->getCollisionShape()->getAabb(m_state->object->getWorldTransform(), min, max);
        break;
    case backend::ColliderMode::Child: {
        const backend::BodyState& body = *detail::PhysicsAccess::state(*m_state->owner);
        const auto& children = body.children;
        // The position in the body's children list is used as the child index in the compound, so
        // the two must stay in the same order.
        const auto it = std::find(children.begin(), children.end(), this);
        if (it == children.end()) return Bounds{transform().position(), {}};
        const int index = static_cast<int>(it - children.begin());
        m_state->shape.shape->getAabb(body.body->getWorldTransform() * body.compound->getChildTransform(index), min, max);
        break;
    }
    case backend::ColliderMode::Wheel: {
        const auto& wheel = static_cast<const WheelCollider&>(*this);
        Vector3 position;
        Quaternion rotation;
        wheel.getWorldPose(position, rotation);
        // A cube around the wheel's center, with sides of twice the radius; the wheel's rotation
        // plays no part.
        const Vector3 r = Vector3::one() * wheel.radius();
        return Bounds::fromMinMax(position - r, position + r);
    }
    default:
        return Bounds{transform().position(), {}};
    }
    return Bounds::fromMinMax(backend::fromBt(min), backend::fromBt(max));
}


} // namespace vv
