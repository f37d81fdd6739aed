// Ray casts against the world: nearest hit and every hit, filtered by layer mask and triggers.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

namespace {

// Bullet asks needsCollision before testing an object and hands each hit to addSingleResult, whose
// return value is the fraction beyond which further hits are dropped. That value decides whether
// the query finds the nearest hit or all of them.
class QueryRay : public btCollisionWorld::RayResultCallback {
public:
    QueryRay(int layerMask, bool hitTriggers, bool all) : m_mask(layerMask), m_triggers(hitTriggers), m_all(all) {
        // Convex shapes are tested with Bullet's GJK cast instead of its default sub-simplex one.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo* info = infoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!info) return false;
        if (info->trigger && !m_triggers) return false;
        // The children of a compound may sit on different layers, so a compound always passes here
        // and addSingleResult checks the layer of the child that was hit.
        return info->compound || inMask(info->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ObjectInfo* info = infoOf(result.m_collisionObject);
        // For a compound Bullet puts the child index in m_triangleIndex; for a mesh it is the
        // triangle. A plain convex shape has no shape info and gives -1.
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = info ? colliderOf(*info, part) : nullptr;
        // A ray starting inside a shape reports it at distance zero: not a hit.
        if (!collider || result.m_hitFraction <= 0 || !inMask(collider->gameObject().layer())) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_collisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        Hit hit{collider, result.m_hitFraction, normal.normalized(), -1};
        // A compound's index names a child, so triangle stays -1 there. For a mesh the map undoes
        // the dropping of triangles: if source triangle 3 was left out, kept triangle 3 maps to 4.
        if (!info->compound && result.m_localShapeInfo) {
            const auto& map = stateOf(*collider)->shape.triangleMap;
            const int index = result.m_localShapeInfo->m_triangleIndex;
            if (index >= 0 && index < static_cast<int>(map.size())) hit.triangle = map[static_cast<size_t>(index)];
        }
        m_collisionObject = result.m_collisionObject;
        if (m_all) {
            hits.push_back(hit);
            // The fraction is left as it was, so the ray keeps its full length and farther objects
            // are still reported.
            return m_closestHitFraction;
        }
        hits.assign(1, hit);
        // Shortening the ray makes Bullet pass on only nearer hits from now on, so the last one
        // stored is the nearest.
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    std::vector<Hit> hits;

private:
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. A mask of 5 admits layers 0 and 2.
    bool inMask(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(m_mask) >> layer) & 1u); }

    int m_mask;
    bool m_triggers;
    bool m_all;
};

// A ray as cast: unit direction, and how far it reaches.
struct Cast {
    Ray unit;
    float length;
};

// Casts the ray through the world into the query; nothing for a ray that cannot be cast.
std::optional<Cast> castRay(const WorldImpl& impl, const Ray& ray, float maxDistance, QueryRay& query) {
    // Written as a negation so that a NaN distance is refused too; infinity passes and is cut to a
    // finite length by rayLength.
    if (!(maxDistance > 0) || !isFinite(ray.origin) || !isFinite(ray.direction)) return std::nullopt;
    const Ray unit = Ray::make(ray.origin, ray.direction);
    const float length = impl.rayLength(unit, maxDistance);
    impl.world.rayTest(toBt(unit.origin), toBt(unit.getPoint(length)), query);
    return Cast{unit, length};
}

RaycastHit toHit(const QueryRay::Hit& hit, const Cast& cast) {
    RaycastHit out;
    // The fraction runs over the cast length: 0.25 of a 40 unit ray is a distance of 10.
    out.distance = hit.fraction * cast.length;
    out.point = cast.unit.origin + cast.unit.direction * out.distance;
    out.normal = fromBt(hit.normal);
    out.collider = hit.collider;
    out.triangleIndex = hit.triangle;
    return out;
}

} // namespace

float WorldImpl::rayLength(const Ray& ray, float maxDistance) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    // An endless ray reaches just past the farthest corner of everything in the world.
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks max or min on one axis: corner 5 is max x, min y, max z.
        const Vector3 c{(corner & 1) ? max.x() : min.x(), (corner & 2) ? max.y() : min.y(), (corner & 4) ? max.z() : min.z()};
        farthest = std::max(farthest, distance(c, ray.origin));
    }
    // The extra unit keeps the farthest corner inside the ray. The length must be finite, since
    // hit distances are fractions of it.
    return std::isfinite(farthest) ? farthest + 1.0f : 1e6f;
}

bool WorldImpl::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    QueryRay query(layerMask, hitTriggers, false);
    const std::optional<Cast> cast = castRay(*this, ray, maxDistance, query);
    if (!cast || query.hits.empty()) return false;
    hit = toHit(query.hits.front(), *cast);
    return true;
}

std::vector<RaycastHit> WorldImpl::raycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    QueryRay query(layerMask, hitTriggers, true);
    const std::optional<Cast> cast = castRay(*this, ray, maxDistance, query);
    if (!cast) return out;
    // One hit per collider: where the ray first enters it.
    std::unordered_map<const Collider*, size_t> first;
    // Hits come in no promised order, so a nearer one replaces the entry already kept for its
    // collider: a mesh crossed at 7 and then at 3 ends as one hit at 3.
    for (const QueryRay::Hit& h : query.hits) {
        auto [it, inserted] = first.try_emplace(h.collider, out.size());
        if (inserted) out.push_back(toHit(h, *cast));
        else if (h.fraction * cast->length < out[it->second].distance) out[it->second] = toHit(h, *cast);
    }
    // Ties go by creationId, so equal distances still give a repeatable order. Sorting moves the
    // entries, so the indices in first are no longer valid after it.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationId() < b.collider->creationId();
    });
    return out;
}

} // namespace vv::backend
