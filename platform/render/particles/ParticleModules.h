#pragma once
// The settings of a particle system, grouped the way effects are authored: main values,
// emission, emitter shape, the over-lifetime modules, collision, external forces and
// sub-emitters. Plain structs with defaults; change them at any time, the next step reads them.
// Units: seconds, metres (scene units), metres per second, degrees.
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/particles/ParticleValues.h"

namespace vv {

class ParticleSystem;
class ParticleForceField;
class Collider;

enum class ParticleSpace { Local, World };

struct ParticleMainSettings {
    float durationSeconds = 5;       // one emission cycle
    bool loop = true;
    bool prewarm = false;            // a looping system starts as if it had run one cycle
    ParticleValue startDelaySeconds = 0;
    ParticleValue startLifetime = 5; // seconds
    ParticleValue startSpeed = 5;    // metres per second along the shape's direction
    ParticleValue startSize = 1;     // metres
    ParticleValue startRotation = 0; // degrees about the view axis
    ParticleColor startColor;
    ParticleValue gravityModifier = 0; // multiple of the particle gravity (evaluated per cycle)
    float simulationSpeed = 1;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
};

struct ParticleBurst {
    float timeSeconds = 0; // into the cycle
    ParticleValue count = 30;
    int cycles = 1;        // repetitions within a cycle; 0 repeats for the whole cycle
    float intervalSeconds = 0.01f;
    float probability = 1;
};

struct ParticleEmission {
    bool enabled = true;
    ParticleValue rateOverTime = 10;     // particles per second, over the cycle
    ParticleValue rateOverDistance = 0;  // particles per metre the emitter moves (world)
    std::vector<ParticleBurst> bursts;
};

// Shapes are in the shape's own frame (shape position, rotation, scale on top of the
// transform). Directions: point and box +Z; cone +Z opened by angle; sphere and circle
// outwards; hemisphere outwards on the +Z half; edge along X of length 2 * radius, +Y.
enum class ParticleShapeType { Point, Sphere, Hemisphere, Cone, Box, Circle, Edge };

struct ParticleShape {
    bool enabled = true;
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    float radiusThickness = 1; // 0 emits from the surface/rim, 1 from the whole volume
    float angleDegrees = 25;   // cone half-angle
    float arcDegrees = 360;    // circle and cone arc
    Vector3 position;
    Vector3 rotationDegrees;
    Vector3 scale = Vector3::one();
    float randomDirectionAmount = 0; // 0 the shape's direction, 1 fully random
};

struct ParticleVelocityOverLifetime {
    bool enabled = false;
    ParticleValue x = 0, y = 0, z = 0; // metres per second, added to the particle's own motion
    ParticleSpace space = ParticleSpace::Local;
};

struct ParticleLimitVelocity {
    bool enabled = false;
    ParticleValue speedLimit = 1; // metres per second, over the particle's age
    float dampen = 1;             // share of the excess speed removed per 1/60 s, 0..1
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    ParticleColor color; // multiplies the start colour, over the particle's age
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    ParticleValue size = 1; // multiplies the start size, over the particle's age
};

// Size multiplier by the particle's speed mapped from speedRange onto 0..1.
struct ParticleSizeBySpeed {
    bool enabled = false;
    bool separateAxes = false; // x gives the quad's width, y its height
    ParticleValue x = 1, y = 1;
    float speedRangeMin = 0, speedRangeMax = 1;
};

struct ParticleRotationOverLifetime {
    bool enabled = false;
    ParticleValue angularVelocity = 0; // degrees per second
};

// A plane the particles stay on the normal's side of (a line in the x–y plane for 2D).
struct ParticlePlane {
    Vector3 point;
    Vector3 normal = Vector3::up();
};

// A sweep the physics layer answers for world collisions: from → to of a particle of the given
// radius against colliders in layerMask. The answerer pushes what it hits by colliderForce.
struct ParticleWorldQuery {
    Vector3 from;
    Vector3 to;
    float radius = 0;
    int layerMask = ~0;
    float colliderForce = 0;
    Vector3 particleVelocity;
};

struct ParticleWorldHit {
    Vector3 point;
    Vector3 normal;
    float fraction = 0; // along from → to, 0..1
    Collider* collider = nullptr;
};

using ParticleWorldCollider = std::function<bool(const ParticleWorldQuery&, ParticleWorldHit&)>;
// Where the particles' gravity comes from (see ParticleSystem::setGravitySource).
using ParticleGravity = std::function<Vector3()>;

enum class ParticleCollisionType { Planes, World };

struct ParticleCollision {
    bool enabled = false;
    ParticleCollisionType type = ParticleCollisionType::Planes;
    bool mode2D = true;                 // world collisions ignore z
    std::vector<ParticlePlane> planes;  // in world space
    float dampen = 0;                   // share of the speed lost at each hit, 0..1
    float bounce = 1;                   // share of the normal speed reflected, 0..2
    float lifetimeLoss = 0;             // share of the start lifetime lost at each hit, 0..1
    float minKillSpeed = 0;             // slower than this after a hit: dies
    float maxKillSpeed = std::numeric_limits<float>::max();
    float radiusScale = 1;              // particle radius = size / 2 * radiusScale
    int collidesWith = ~0;              // layer mask for world collisions
    float colliderForce = 0;
};

struct ParticleExternalForces {
    bool enabled = false;
    float multiplier = 1;
    // Off: every enabled force field acts. On: only the fields in the influence list.
    bool useInfluenceList = false;
    std::vector<Ref<ParticleForceField>> influences;
};

enum class SubEmitterTrigger { Birth, Collision, Death };

// Each event emits the sub-system's burst counts (one particle without bursts) at the
// particle's position, in the sub-system's own settings; nothing is inherited. A system used
// as a sub-emitter no longer plays or emits by itself.
struct ParticleSubEmitter {
    Ref<ParticleSystem> system;
    SubEmitterTrigger trigger = SubEmitterTrigger::Collision;
    float probability = 1;
};

} // namespace vv
