// Ray suspension and tyre forces of the wheel colliders, applied before every solver step.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

namespace {

// The nearest solid hit that is not the wheel's own body, with the exact convex ray test.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const Rigidbody* self, int layer, const LayerMatrix& layers)
        : ClosestRayResultCallback(from, to), self(self), layer(layer), layers(layers) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo* info = infoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!info || info->trigger || info->body == self) return false;
        return layers.collide(layer, info->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const Rigidbody* self;
    int layer;
    const LayerMatrix& layers;
    int part = -1;
};

// The wheel turns freely in the air: motor, brake and damping change its spin only.
void spinFree(WheelCollider& wheel, float dt) {
    auto& rt = PhysicsAccess::runtime(wheel);
    const float r = std::max(wheel.radius(), 1e-3f);
    const float inertia = std::max(0.5f * wheel.wheelMass() * r * r, 1e-4f);
    float omega = rt.angularVelocity + (wheel.motorTorque() - wheel.wheelDampingRate() * rt.angularVelocity) / inertia * dt;
    const float braking = wheel.brakeTorque() / inertia * dt;
    omega = omega > 0 ? std::max(0.0f, omega - braking) : std::min(0.0f, omega + braking);
    rt.angularVelocity = omega;
    rt.spinDegrees = std::fmod(rt.spinDegrees + omega * dt * mathf::kRad2Deg, 360.0f);
}

} // namespace

void WorldImpl::stepWheels(float dt) {
    if (wheels.empty()) return;
    std::vector<WheelProbe>& probes = wheelProbes;
    probes.clear();
    for (WheelCollider* w : wheels) {
        Rigidbody* owner = stateOf(*w)->owner;
        if (owner && stateOf(*owner)) stateOf(*owner)->groundedWheels = 0;
    }
    for (WheelCollider* w : wheels) {
        Rigidbody* owner = stateOf(*w)->owner;
        if (!owner || !stateOf(*owner) || !w->isActiveAndEnabled()) continue;
        const Transform& t = w->transform();
        WheelProbe p{};
        p.wheel = w;
        p.owner = owner;
        p.rotation = t.rotation();
        p.up = p.rotation * Vector3::up();
        const Vector3 top = t.transformPoint(w->center());
        const float length = std::max(w->suspensionDistance(), 0.0f) + std::max(w->radius(), 1e-3f);
        if (!isFinite(top) || !isFinite(p.up)) continue;
        const btVector3 from = toBt(top);
        const btVector3 to = toBt(top - p.up * length);
        WheelRay ray(from, to, owner, w->gameObject().layer(), layers);
        world.rayTest(from, to, ray);
        p.hit = ray.hasHit();
        if (p.hit) {
            p.point = ray.m_hitPointWorld;
            p.normal = ray.m_hitNormalWorld.normalized();
            p.distance = ray.m_closestHitFraction * length;
            p.object = ray.m_collisionObject;
            p.part = ray.part;
            ++stateOf(*owner)->groundedWheels;
        }
        probes.push_back(p);
    }

    const float gravity = world.getGravity().length();
    for (const WheelProbe& p : probes) {
        WheelCollider& w = *p.wheel;
        auto& rt = PhysicsAccess::runtime(w);
        BodyState& bs = *stateOf(*p.owner);
        btRigidBody& body = *bs.body;
        const float travel = std::max(w.suspensionDistance(), 0.0f);
        const float r = std::max(w.radius(), 1e-3f);
        if (!p.hit) {
            rt.grounded = false;
            rt.extension = travel;
            rt.hit = {};
            spinFree(w, dt);
            continue;
        }
        const Vector3 point = fromBt(p.point);
        const Vector3 normal = fromBt(p.normal);
        const float reach = p.distance - r;
        const bool bottomed = reach < 0;
        const float extension = std::clamp(reach, 0.0f, travel);
        const float compression = travel - extension;

        btRigidBody* ground = btRigidBody::upcast(const_cast<btCollisionObject*>(p.object));
        const bool groundMoves = ground && !ground->isStaticOrKinematicObject();
        const btVector3 rel = p.point - body.getCenterOfMassPosition();
        const btVector3 relGround = ground ? p.point - ground->getCenterOfMassPosition() : btVector3(0, 0, 0);
        Vector3 vRel = fromBt(body.getVelocityInLocalPoint(rel));
        if (ground) vRel -= fromBt(ground->getVelocityInLocalPoint(relGround));
        // Each grounded wheel takes its share of the body, so that together they never overshoot.
        const float share = 1.0f / static_cast<float>(std::max(bs.groundedWheels, 1));
        auto effectiveMass = [&](Vector3 dir) {
            float denominator = body.computeImpulseDenominator(p.point, toBt(dir));
            if (groundMoves) denominator += ground->computeImpulseDenominator(p.point, toBt(dir));
            return denominator > 0 ? share / denominator : 0.0f;
        };

        // Suspension, along the wheel's up: the body's weight rests at targetPosition. The damper
        // is the exact decay over the step, so a stiff damper neither explodes nor depends on dt.
        const WheelSuspensionSpring& spring = w.suspensionSpring();
        const float closing = -dot(vRel, p.up); // compression speed
        const float massUp = effectiveMass(p.up);
        const float preload = p.owner->isKinematic()
                                  ? 0.0f
                                  : p.owner->mass() * gravity / static_cast<float>(std::max<size_t>(bs.wheels.size(), 1));
        const float rest = (1.0f - std::clamp(spring.targetPosition, 0.0f, 1.0f)) * travel;
        const float springForce = spring.spring * (compression - rest);
        const float damperForce =
            massUp > 0 ? massUp / dt * (1.0f - std::exp(-spring.damper * dt / massUp)) * closing : 0.0f;
        float load = std::max(0.0f, preload + springForce + damperForce);
        if (bottomed && closing > 0) load += massUp * closing / dt;

        // Tyre: drive and brake along the rolling direction, grip across it, within the friction.
        const Quaternion steered = p.rotation * Quaternion::angleAxis(w.steerAngle(), Vector3::up());
        // The tyre rolls in the ground's plane; a ray grazing an edge gives a steep normal that
        // says nothing about the road, so the wheel's own up stands in for it.
        const Vector3 road = dot(normal, p.up) > 0.5f ? normal : p.up;
        const Vector3 forward = projectOnPlane(steered * Vector3::forward(), road).normalized();
        const Vector3 side = cross(road, forward).normalized();
        // Slip speeds as they would be at the end of the step under gravity alone, so that a
        // brake or the grip holds the body still instead of letting it creep.
        const Vector3 pull = p.owner->useGravity() ? fromBt(world.getGravity()) * dt : Vector3{};
        const float vf = dot(vRel, forward);
        const float vs = dot(vRel, side);
        const float vfEnd = vf + dot(pull, forward);
        const float vsEnd = vs + dot(pull, side);
        const float drive = w.motorTorque() / r;
        const float resist = std::max(w.brakeTorque(), 0.0f) / r + w.wheelDampingRate() * std::fabs(vf) / (r * r);
        // Grip works on the body as a whole: cancelling its share of the slip with the linear mass
        // keeps the body from creeping when the contact point also turns it.
        const float gripMass = p.owner->isKinematic() ? 0.0f : p.owner->mass() * share;
        const float stop = -vfEnd * gripMass / dt;
        float forwardForce = drive + std::clamp(stop - drive, -resist, resist);
        float sideForce = -vsEnd * gripMass / dt;
        const WheelFrictionCurve& ff = w.forwardFriction();
        const WheelFrictionCurve& sf = w.sidewaysFriction();
        const float limitF = std::max(ff.extremumValue * ff.stiffness, 0.0f) * load;
        const float limitS = std::max(sf.extremumValue * sf.stiffness, 0.0f) * load;
        const float ef = limitF > 0 ? forwardForce / limitF : (forwardForce != 0 ? 1e9f : 0.0f);
        const float es = limitS > 0 ? sideForce / limitS : (sideForce != 0 ? 1e9f : 0.0f);
        const float excess = std::sqrt(ef * ef + es * es);
        if (excess > 1) {
            forwardForce /= excess;
            sideForce /= excess;
        }

        const Vector3 force = p.up * load + forward * forwardForce + side * sideForce;
        if (isFinite(force)) {
            body.applyForce(toBt(force), rel);
            if (groundMoves) {
                ground->applyForce(toBt(-force), relGround);
                ground->activate();
            }
        }

        rt.grounded = true;
        rt.extension = extension;
        rt.angularVelocity = vf / r;
        rt.spinDegrees = std::fmod(rt.spinDegrees + rt.angularVelocity * dt * mathf::kRad2Deg, 360.0f);
        const ObjectInfo* info = infoOf(p.object);
        rt.hit = WheelHit{point, normal, forward, side, load, excess > 1 ? vf : 0.0f, vs,
                          info ? colliderOf(*info, p.part) : nullptr};
    }
}

} // namespace vv::backend
