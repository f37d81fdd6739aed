// One step of every live particle: ageing, forces, the over-lifetime modules and collisions.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/particles/ParticleForceField.h"
#include "platform/render/particles/detail/ParticleSampling.h"
#include "platform/render/particles/ParticleSystem.h"

namespace vv {

namespace {

// Numbered from 11 so that no value meets the spawn salts 1 to 5 in ParticleSystem.cpp. Both sets
// go to particleRandom with the same particle seed, so a shared number would tie, say, a spin pick
// to a start value.
enum Salt : uint32_t { kVelX = 11, kVelY, kVelZ, kLimit, kColor, kSize, kSizeX, kSizeY, kSpin };

} // namespace

// Runs from simulate after emission, so a particle born in this step is aged and moved by the full
// dt as well. Forces change the stored velocity first, then the speed limit, then the move and its
// collision, and last the looks, which are rebuilt from the start values.
void ParticleSystem::stepParticles(float dt) {
    if (m_run.particles.empty()) return;
    const bool world = simulationSpaceWorld();
    const float duration = std::max(main.durationSeconds, 1e-3f);
    // One draw for the whole system: with a random range the live particles share the pick, and it
    // changes from step to step.
    const float gravityScale = main.gravityModifier.evaluate(m_run.cycleTime / duration, m_run.random.value());
    const Vector3 gravityAccel = (world ? ParticleSystem::gravity() : fromWorldDirection(ParticleSystem::gravity())) * gravityScale;

    std::vector<const ParticleForceField*> fields;
    if (externalForces.enabled) {
        if (externalForces.useInfluenceList) {
            for (const Ref<ParticleForceField>& f : externalForces.influences)
                if (f && f->isActiveAndEnabled()) fields.push_back(f.get());
        } else {
            for (const ParticleForceField* f : ParticleForceField::enabledFields())
                if (f->isActiveAndEnabled()) fields.push_back(f);
        }
    }
    const bool colliding = collision.enabled &&
                           (collision.type == ParticleCollisionType::Planes ? !collision.planes.empty()
                                                                            : static_cast<bool>(worldCollider()));
    // Makes dampen mean the share of excess speed lost per 1/60 s, whatever the step length. With
    // dampen 0.5 and dt 1/30 the blend is 1 - 0.5^2 = 0.75, the same as two steps of 1/60.
    const float limitBlend = 1.0f - std::pow(1.0f - mathf::clamp01(limitVelocity.dampen), dt * 60.0f);

    std::vector<Particle>& ps = m_run.particles;
    size_t i = 0;
    while (i < ps.size()) {
        Particle& p = ps[i];
        p.remainingLifetime -= dt;
        bool dead = p.remainingLifetime <= 0;
        if (!dead) {
            // The division relies on emitFromShape keeping startLifetime at 1e-4 or more.
            const float age = mathf::clamp01(1.0f - p.remainingLifetime / p.startLifetime);
            const auto pick = [&](const ParticleValue& v, uint32_t salt) {
                return v.evaluate(age, particleRandom(p.randomSeed, salt));
            };

            p.velocity += gravityAccel * dt;
            if (!fields.empty()) {
                // Fields are asked in world space; for a local system the sum is turned back
                // before it meets the velocity.
                const Vector3 at = world ? p.position : toWorldPoint(p.position);
                Vector3 accel;
                for (const ParticleForceField* f : fields) accel += f->accelerationAt(at);
                accel *= externalForces.multiplier;
                p.velocity += (world ? accel : fromWorldDirection(accel)) * dt;
            }
            if (limitVelocity.enabled) {
                const float limit = std::max(0.0f, pick(limitVelocity.speedLimit, kLimit));
                const float speed = p.velocity.length();
                // Scales the length and keeps the direction. Speed 10, limit 4 and blend 0.75 give
                // lerp 5.5, so the velocity is multiplied by 0.55.
                if (speed > limit && speed > 0)
                    p.velocity *= mathf::lerpUnclamped(speed, limit, limitBlend) / speed;
            }

            // The over-lifetime velocity goes into this copy, not into p.velocity; stored there,
            // it would add up step after step.
            Vector3 motion = p.velocity;
            if (velocityOverLifetime.enabled) {
                Vector3 extra{pick(velocityOverLifetime.x, kVelX), pick(velocityOverLifetime.y, kVelY),
                              pick(velocityOverLifetime.z, kVelZ)};
                const bool extraWorld = velocityOverLifetime.space == ParticleSpace::World;
                if (extraWorld != world) extra = extraWorld ? fromWorldDirection(extra) : toWorldDirection(extra);
                motion += extra;
            }

            Vector3 next = p.position + motion * dt;
            if (colliding) {
                // p.size is still the width from the previous step or from spawning, as sizes are
                // worked out further down.
                const float radius = p.size * 0.5f * collision.radiusScale;
                if (collide(p, next, radius)) {
                    // The loss is a share of the full lifetime, not of what is left: 0.25 of a 4
                    // second life takes 1 second.
                    p.remainingLifetime -= p.startLifetime * collision.lifetimeLoss;
                    // Measured after collide has bounced and dampened the velocity, so the kill
                    // range applies to the outgoing speed.
                    const float speed = p.velocity.length();
                    if (speed < collision.minKillSpeed || speed > collision.maxKillSpeed) p.remainingLifetime = 0;
                    if (!subEmitters.empty())
                        queueSubEmits(SubEmitterTrigger::Collision, world ? next : toWorldPoint(next));
                    dead = p.remainingLifetime <= 0;
                }
            }
            // Set even when the collision killed the particle, so that its Death event below is
            // placed at the contact.
            p.position = next;

            if (rotationOverLifetime.enabled) p.rotation += pick(rotationOverLifetime.angularVelocity, kSpin) * dt;

            // Starts from startSize on each step, so that the factors below don't compound.
            float width = p.startSize, height = p.startSize;
            if (sizeOverLifetime.enabled) {
                const float m = pick(sizeOverLifetime.size, kSize);
                width *= m;
                height *= m;
            }
            if (sizeBySpeed.enabled) {
                // Uses the motion from before the bounce, with the over-lifetime velocity
                // included.
                const float t =
                    mathf::inverseLerp(sizeBySpeed.speedRangeMin, sizeBySpeed.speedRangeMax, motion.length());
                const float mx = sizeBySpeed.x.evaluate(t, particleRandom(p.randomSeed, kSizeX));
                width *= mx;
                height *= sizeBySpeed.separateAxes ? sizeBySpeed.y.evaluate(t, particleRandom(p.randomSeed, kSizeY)) : mx;
            }
            p.size = std::max(0.0f, width);
            p.sizeY = std::max(0.0f, height);
            p.color = colorOverLifetime.enabled
                          ? p.startColor * colorOverLifetime.color.evaluate(age, particleRandom(p.randomSeed, kColor))
                          : p.startColor;
        }
        if (dead) {
            // Must come before the slot is overwritten, as p refers to ps[i]. Queueing only
            // appends to m_run.subEmits, so that reference stays valid.
            if (!subEmitters.empty())
                queueSubEmits(SubEmitterTrigger::Death, world ? p.position : toWorldPoint(p.position));
            // Fills the gap with the last particle instead of shifting the rest, so the order of
            // particles is not kept. The index stays put because the moved particle has not been
            // stepped yet.
            ps[i] = ps.back();
            ps.pop_back();
            continue;
        }
        ++i;
    }
}

// Moves next back onto the surface hit between p.position and next and turns the velocity:
// the normal part reflected by bounce, the whole then reduced by dampen.
bool ParticleSystem::collide(Particle& p, Vector3& next, float radius) {
    const bool world = simulationSpaceWorld();
    Vector3 normal;
    bool hit = false;
    if (collision.type == ParticleCollisionType::Planes) {
        // Each plane works on next as the planes before it left it, while the velocity is turned
        // once at the end, about the normal of the last plane hit.
        for (const ParticlePlane& plane : collision.planes) {
            const Vector3 n = plane.normal.normalized();
            if (n.sqrLength() == 0) continue;
            const Vector3 point = world ? next : toWorldPoint(next);
            // Distance from the sphere's surface to the plane, negative when it reaches through. A
            // centre 0.2 above the plane with radius 0.5 gives -0.3, and the point is pushed out
            // by 0.3.
            const float depth = dot(point - plane.point, n) - radius;
            if (depth >= 0) continue;
            const Vector3 worldVelocity = world ? p.velocity : toWorldDirection(p.velocity);
            if (dot(worldVelocity, n) > 0) continue; // already leaving
            const Vector3 fixedPoint = point - n * depth;
            next = world ? fixedPoint : transform().inverseTransformPoint(fixedPoint);
            normal = world ? n : fromWorldDirection(n);
            hit = true;
        }
    } else {
        // The query sweeps from the old position to the new one in world space. The collider is
        // called without a check here because stepParticles gets this far only when one is set.
        ParticleWorldQuery q;
        q.from = world ? p.position : toWorldPoint(p.position);
        q.to = world ? next : toWorldPoint(next);
        q.radius = radius;
        q.layerMask = collision.collidesWith;
        q.colliderForce = collision.colliderForce;
        q.particleVelocity = world ? p.velocity : toWorldDirection(p.velocity);
        if (collision.mode2D) q.to.z = q.from.z;
        ParticleWorldHit h;
        if (worldCollider()(q, h)) {
            const Vector3 n = h.normal.normalized();
            // Stops at the hit's share of the path, then lifts the particle slightly off the
            // surface so that the next sweep doesn't start on it.
            const Vector3 stop = lerpUnclamped(q.from, q.to, mathf::clamp01(h.fraction)) + n * 1e-4f;
            next = world ? stop : transform().inverseTransformPoint(stop);
            normal = world ? n : fromWorldDirection(n);
            hit = true;
        }
    }
    if (!hit) return false;
    // Velocity (3, -4, 0) on normal (0, 1, 0) splits into vn (0, -4, 0) and vt (3, 0, 0). Bounce
    // 0.5 gives (3, 2, 0), and dampen 0.25 leaves (2.25, 1.5, 0).
    const Vector3 vn = normal * dot(p.velocity, normal);
    const Vector3 vt = p.velocity - vn;
    p.velocity = (vt - vn * collision.bounce) * (1.0f - mathf::clamp01(collision.dampen));
    return true;
}

} // namespace vv
