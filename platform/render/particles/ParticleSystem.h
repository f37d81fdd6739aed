#pragma once
// A CPU particle system on a scene object. It steps in update with the frame's scaled time
// (or unscaled, main.useUnscaledTime) times main.simulationSpeed, and tests can step it by
// hand with simulate(). Its random source is seeded from the engine's shared Random when it
// starts playing, so runs with the same seed give the same particles.
//
// Drawing: particles() are camera-facing quads, size × sizeY metres, rotated by rotation
// degrees about the view axis, tinted by color. Positions are world positions when
// simulationSpaceWorld(), otherwise local to this object's transform. The renderer reads
// material (opaque here; the render layer owns what it points to), sortingOrder and
// rendererEnabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/particles/ParticleModules.h"

namespace vv {

struct Particle {
    Vector3 position;
    Vector3 velocity;            // metres per second, in the simulation space
    float size = 1;              // quad width, metres
    float sizeY = 1;             // quad height, metres (equals size unless sized by separate axes)
    Color color = Color::white();
    float rotation = 0;          // degrees
    float remainingLifetime = 0; // seconds
    float startLifetime = 1;     // seconds
    float startSize = 1;
    Color startColor = Color::white();
    float angularVelocity = 0;   // degrees per second
    uint32_t randomSeed = 0;     // keeps a particle's random picks for its whole life
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    ParticleMainSettings main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleVelocityOverLifetime velocityOverLifetime;
    ParticleLimitVelocity limitVelocity;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleSizeBySpeed sizeBySpeed;
    ParticleRotationOverLifetime rotationOverLifetime;
    ParticleCollision collision;
    ParticleExternalForces externalForces;
    std::vector<ParticleSubEmitter> subEmitters;

    // Drawing settings read by the render layer.
    std::shared_ptr<void> material;
    int sortingOrder = 0;
    bool rendererEnabled = true;

    const std::vector<Particle>& particles() const { return m_particles; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    bool simulationSpaceWorld() const { return main.simulationSpace == ParticleSpace::World; }

    // Starts (or resumes) emitting; a system that had finished starts a new cycle, with
    // prewarm when set. Child systems are not touched.
    void play();
    void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void pause();
    void clear();
    // Playing: started and not stopped; a non-looping system stops by itself once its cycle
    // has ended and its last particle died.
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_emitting; }
    // Playing or still showing particles.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return m_cycleTime; }

    // Emits count particles now from the shape, playing or not.
    void emit(int count);
    // Emits count particles at a world position (sub-emitters use this).
    void emitAt(Vector3 worldPosition, int count);
    // Advances the system by dtSeconds (before simulationSpeed), as update does.
    void simulate(float dtSeconds);
    // Reseeds this system's random source (done from the engine's source on each play).
    void reseed(uint64_t seed) { m_random.reseed(seed); }

    // Gravity the gravity modifier scales; the physics layer sets its own.
    static void setGravity(Vector3 gravity);
    static Vector3 gravity();
    // World collisions go through this answerer when one is set; without one they do nothing.
    static void setWorldCollider(ParticleWorldCollider collider);

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    friend class ParticleSimulation;

    void startCycle();
    void emitFromShape(int count, bool atWorldPoint, Vector3 worldPoint);
    void emitForStep(float fromTime, float toTime, float dt);
    void spawn(Vector3 position, Vector3 direction);
    void step(float dt);

    std::vector<Particle> m_particles;
    Random m_random;
    bool m_playing = false;
    bool m_paused = false;
    bool m_emitting = false;
    bool m_started = false;      // a cycle has begun since the last clear/stop
    float m_delayLeft = 0;       // seconds of start delay still to wait
    float m_cycleTime = 0;       // seconds into the cycle
    float m_emitAccumulator = 0; // fractional particles carried between steps
    float m_distanceAccumulator = 0;
    std::vector<int> m_burstCyclesDone;
    bool m_havePosition = false;
    Vector3 m_lastWorldPosition;
    // Sub-emitter events gathered during a step, applied after it.
    struct PendingSubEmit {
        Ref<ParticleSystem> system;
        Vector3 worldPosition;
        int count = 0;
    };
    std::vector<PendingSubEmit> m_pendingSubEmits;
};

} // namespace vv
