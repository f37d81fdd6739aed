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
    uint32_t randomSeed = 0;     // keeps a particle's random picks for its whole life
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour<ParticleSystem> {
public:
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

    const std::vector<Particle>& particles() const { return m_run.particles; }
    int particleCount() const { return static_cast<int>(m_run.particles.size()); }
    bool simulationSpaceWorld() const { return main.simulationSpace == ParticleSpace::World; }

    // Starts (or resumes) emitting; a system that had finished starts a new cycle, with
    // prewarm when set. Child systems are not touched.
    void play();
    void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void pause();
    void clear();
    // Playing: started and not stopped; a non-looping system stops by itself once its cycle
    // has ended and its last particle died.
    bool isPlaying() const { return m_run.playing; }
    bool isPaused() const { return m_run.paused; }
    bool isEmitting() const { return m_run.emitting; }
    // Playing or still showing particles.
    bool isAlive() const { return m_run.playing || !m_run.particles.empty(); }
    // Seconds into the current cycle.
    float time() const { return m_run.cycleTime; }

    // Emits count particles now from the shape, playing or not.
    void emit(int count);
    // Emits count particles at a world position (sub-emitters use this).
    void emitAt(Vector3 worldPosition, int count);
    // Advances the system by dtSeconds (before simulationSpeed), as update does.
    void simulate(float dtSeconds);
    // Reseeds this system's random source (done from the engine's source on each play).
    void reseed(uint64_t seed) { m_run.random.reseed(seed); }

    // The gravity the gravity modifier scales (metres per second squared, world), read from
    // the source on every step, so that a change of the physics world's gravity reaches the
    // particles at once; (0, -9.81, 0) without a source.
    static void setGravitySource(ParticleGravity source);
    static Vector3 gravity();
    // World collisions go through this answerer when one is set; without one they do nothing.
    // The source and the answerer belong to the current engine.
    static void setWorldCollider(ParticleWorldCollider collider);

    // Every enabled system on an active object, kept up to date by the systems themselves so
    // that drawing never searches the scene for them.
    static const std::vector<ParticleSystem*>& enabledSystems();
    ~ParticleSystem() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct SubEmit {
        Ref<ParticleSystem> system;
        Vector3 worldPosition;
    };

    // What a run builds up; a copy (a cloned system) starts without it.
    struct RunState {
        RunState() = default;
        RunState(const RunState&) : RunState() {}
        RunState& operator=(const RunState&) { return *this = RunState(); }
        RunState(RunState&&) = default;
        RunState& operator=(RunState&&) = default;

        std::vector<Particle> particles;
        Random random;
        bool playing = false;
        bool paused = false;
        bool emitting = false;
        bool subEmitterOnly = false; // emits only for a parent's events
        float delayLeft = 0;         // seconds of start delay still to wait
        float cycleTime = 0;         // seconds into the cycle
        float rateAccumulator = 0;   // fractional particles carried between steps
        float distanceAccumulator = 0;
        std::vector<int> burstsFired; // per burst, repetitions fired this cycle
        bool havePosition = false;
        Vector3 lastWorldPosition;
        std::vector<SubEmit> subEmits; // gathered during a step, emitted after it
    };

    // The answerer setWorldCollider set; empty without one.
    static ParticleWorldCollider& worldCollider();

    void startCycle();
    void claimSubEmitters();
    void advanceEmission(float dt);
    void emitBursts(float toTime);
    void emitFromShape(int count, const Vector3* worldPoint);
    void stepParticles(float dt);
    bool collide(Particle& p, Vector3& next, float radius);
    void queueSubEmits(SubEmitterTrigger trigger, Vector3 position);
    Vector3 toWorldPoint(Vector3 p) const;
    Vector3 toWorldDirection(Vector3 d) const;
    Vector3 fromWorldDirection(Vector3 d) const;

    RunState m_run;
};

} // namespace vv
