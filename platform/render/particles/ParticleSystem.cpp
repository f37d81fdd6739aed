// Lifecycle, the emission cycle and spawning; the per-particle step is in ParticleStep.cpp.
#include "platform/render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/detail/EnabledRegistry.h"
#include "platform/render/particles/detail/ParticleSampling.h"

namespace vv {

namespace {

// What the particle systems of one engine share.
struct Shared {
    // Both members are empty until their setters run: gravity() then returns the default, and
    // stepParticles skips world collisions.
    ParticleGravity gravity;
    ParticleWorldCollider collider;
};

constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
// Prewarm runs one cycle in steps of this length.
constexpr float kPrewarmStepSeconds = 1.0f / 30.0f;
// Start values are evaluated once per particle with these salts.
enum Salt : uint32_t { kLifetime = 1, kSpeed, kSize, kRotation, kColor };

} // namespace

ParticleWorldCollider& ParticleSystem::worldCollider() { return Engine::current().state<Shared>().collider; }

void ParticleSystem::setGravitySource(ParticleGravity source) { Engine::current().state<Shared>().gravity = std::move(source); }

// Checks for an engine first, so it also answers when none exists, unlike the setters, which need
// a current one.
Vector3 ParticleSystem::gravity() {
    if (!Engine::exists()) return kDefaultGravity;
    const ParticleGravity& source = Engine::current().state<Shared>().gravity;
    return source ? source() : kDefaultGravity;
}

void ParticleSystem::setWorldCollider(ParticleWorldCollider collider) { worldCollider() = std::move(collider); }

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::awake() { claimSubEmitters(); }

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return EnabledRegistry<ParticleSystem>::all(); }

// The registry holds raw pointers, so the entry must go before the object does, even if onDisable
// did not run.
ParticleSystem::~ParticleSystem() { EnabledRegistry<ParticleSystem>::remove(*this); }

// With playOnAwake a new cycle starts on each enabling, not just the first, as onDisable stops and
// clears the system.
void ParticleSystem::onEnable() {
    EnabledRegistry<ParticleSystem>::add(*this);
    if (main.playOnAwake && !m_run.subEmitterOnly) play();
}

void ParticleSystem::onDisable() {
    EnabledRegistry<ParticleSystem>::remove(*this);
    stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::update() {
    const Time& t = engine().time();
    simulate(main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// Unpausing comes before the playing check, so a paused system goes on where it was. The playing
// flag must be set before startCycle, because the prewarm in there calls simulate, which emits
// only while playing.
void ParticleSystem::play() {
    if (m_run.subEmitterOnly) return;
    m_run.paused = false;
    if (m_run.playing) return;
    m_run.playing = true;
    startCycle();
}

// Without clearing, live particles go on moving and ageing, since simulate steps them whether or
// not the system is playing. A later play() starts a new cycle beside them.
void ParticleSystem::stop(ParticleStopBehavior behavior) {
    m_run.playing = false;
    m_run.paused = false;
    m_run.emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) clear();
}

void ParticleSystem::pause() {
    if (m_run.playing) m_run.paused = true;
}

void ParticleSystem::clear() {
    m_run.particles.clear();
    m_run.subEmits.clear();
}

void ParticleSystem::startCycle() {
    // Replaces a seed given through reseed() before play(); to fix the sequence by hand, reseed
    // afterwards.
    m_run.random.reseed(Random::shared().nextU32());
    claimSubEmitters();
    m_run.emitting = true;
    m_run.cycleTime = 0;
    m_run.rateAccumulator = 0;
    m_run.distanceAccumulator = 0;
    m_run.burstsFired.assign(emission.bursts.size(), 0);
    // Makes advanceEmission take its position afresh, so that a move made while stopped emits
    // nothing over distance.
    m_run.havePosition = false;
    m_run.delayLeft = std::max(0.0f, main.startDelaySeconds.evaluate(0, m_run.random.value()));
    if (main.prewarm && main.loop && main.durationSeconds > 0) {
        // The start delay is set aside during the warm-up, which it would otherwise use up without
        // emitting, and put back afterwards. The warmed-up particles are thus there at once while
        // new emission waits.
        const float delay = m_run.delayLeft;
        m_run.delayLeft = 0;
        // Dividing by simulationSpeed cancels the multiplication in simulate, so the warm-up
        // covers one cycle of simulated time. At speed 2 a step is passed as 1/60 and runs as
        // 1/30; a duration of 5 takes about 150 steps.
        for (float done = 0; done < main.durationSeconds; done += kPrewarmStepSeconds)
            simulate(std::min(kPrewarmStepSeconds, main.durationSeconds - done) / std::max(main.simulationSpeed, 1e-6f));
        m_run.delayLeft = delay;
    }
}

// Systems used as sub-emitters emit only for their parent's events.
void ParticleSystem::claimSubEmitters() {
    // Runs in awake and again at each cycle start, so sub-emitters added in between are claimed
    // too. Clearing the two flags stops a child that began to play by itself before its parent
    // claimed it.
    for (ParticleSubEmitter& sub : subEmitters) {
        ParticleSystem* s = sub.system.get();
        // A system that lists itself is passed over; claiming it would switch off the very cycle
        // being started.
        if (!s || s == this) continue;
        s->m_run.subEmitterOnly = true;
        s->m_run.playing = false;
        s->m_run.emitting = false;
    }
}

// ---------------------------------------------------------------- stepping

void ParticleSystem::simulate(float dtSeconds) {
    // A paused system returns before the particle step, so its particles freeze instead of ageing.
    if (m_run.paused || dtSeconds <= 0) return;
    float dt = dtSeconds * main.simulationSpeed;
    if (dt <= 0) return;
    if (m_run.playing && m_run.emitting) {
        float emitDt = dt;
        if (m_run.delayLeft > 0) {
            // The delay may end within a step: with 0.05 left and dt 0.08, emission gets the
            // remaining 0.03. The delay runs in simulated time, after simulationSpeed.
            const float wait = std::min(m_run.delayLeft, emitDt);
            m_run.delayLeft -= wait;
            emitDt -= wait;
        }
        if (emitDt > 0) advanceEmission(emitDt);
    }
    stepParticles(dt);
    std::vector<SubEmit> events;
    // Takes the events out and leaves the queue empty for the next step. Birth events raised by
    // emitAt below join the child's own queue and wait for the child's simulate, so chains of
    // sub-emitters advance system by system.
    events.swap(m_run.subEmits);
    for (const SubEmit& e : events) {
        ParticleSystem* s = e.system.get();
        if (!s) continue;
        // An event fires the child's bursts together, using their counts at cycle start and
        // ignoring their times, cycles and probability. Counts 5 and 2.5 give 5 + 3 = 8 particles;
        // a child without bursts emits one.
        int count = 0;
        for (const ParticleBurst& b : s->emission.bursts)
            count += std::max(0, static_cast<int>(std::lround(b.count.evaluate(0, s->m_run.random.value()))));
        s->emitAt(e.worldPosition, s->emission.bursts.empty() ? 1 : count);
    }
    // A finished one-shot system counts as playing until its last particle is gone.
    if (m_run.playing && !m_run.emitting && m_run.particles.empty()) m_run.playing = false;
}

void ParticleSystem::advanceEmission(float dt) {
    // The floor keeps the divisions below defined and the loop advancing when the duration is
    // zero.
    const float duration = std::max(main.durationSeconds, 1e-3f);
    if (!m_run.havePosition) {
        m_run.lastWorldPosition = transform().position();
        m_run.havePosition = true;
    }
    const Vector3 here = transform().position();
    const float moved = distance(here, m_run.lastWorldPosition);
    // Updated even while emission is off, so that switching it on doesn't emit for the distance
    // covered before.
    m_run.lastWorldPosition = here;

    // Rate over distance counts the whole step's motion at its end.
    if (emission.enabled && moved > 0) {
        // Whole particles are emitted and the fraction is carried over: 2 per metre over 0.8 m
        // gives 1.6, so one is emitted and 0.6 stays.
        m_run.distanceAccumulator +=
            moved * std::max(0.0f, emission.rateOverDistance.evaluate(m_run.cycleTime / duration, m_run.random.value()));
        const int n = static_cast<int>(m_run.distanceAccumulator);
        m_run.distanceAccumulator -= static_cast<float>(n);
        emitFromShape(n, nullptr);
    }

    // Cuts the step at cycle ends, so that bursts and curves see each cycle separately. With
    // duration 1, cycleTime 0.9 and dt 0.3, a looping system runs a span of 0.1, wraps, then runs
    // one of 0.2.
    while (dt > 0 && m_run.emitting) {
        const float from = m_run.cycleTime;
        const float span = std::min(dt, duration - from);
        const float to = from + span;
        if (emission.enabled) {
            const float rate = std::max(0.0f, emission.rateOverTime.evaluate(from / duration, m_run.random.value()));
            m_run.rateAccumulator += rate * span;
            const int n = static_cast<int>(m_run.rateAccumulator);
            m_run.rateAccumulator -= static_cast<float>(n);
            emitFromShape(n, nullptr);
            // Called before cycleTime moves on, so burst particles take their start values at the
            // beginning of the span.
            emitBursts(to);
        }
        m_run.cycleTime = to;
        dt -= span;
        if (m_run.cycleTime >= duration) {
            if (!main.loop) {
                m_run.emitting = false;
                break;
            }
            // Only the clock and the burst counts start over; the fraction in rateAccumulator
            // carries on, which keeps the rate even across cycles.
            m_run.cycleTime = 0;
            m_run.burstsFired.assign(emission.bursts.size(), 0);
        }
    }
}

void ParticleSystem::emitBursts(float toTime) {
    // Keeps the counts already reached when bursts are added during a cycle; the new ones start at
    // zero.
    m_run.burstsFired.resize(emission.bursts.size(), 0);
    const bool cycleEnd = toTime >= main.durationSeconds;
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        int& fired = m_run.burstsFired[i];
        // The floor makes the time grow with each repetition, which ends the loop when cycles is 0
        // or less and so sets no limit. Time 0, interval 0.5 and duration 2 then fire at 0, 0.5,
        // 1, 1.5 and 2, the last through the cycle-end rule.
        const float interval = std::max(b.intervalSeconds, 1e-3f);
        while (b.cycles <= 0 || fired < b.cycles) {
            const float at = b.timeSeconds + static_cast<float>(fired) * interval;
            // A burst at the cycle's end still fires within it.
            const bool due = at < toTime || (cycleEnd && at <= toTime);
            if (!due || at > main.durationSeconds) break;
            // Counted before the probability roll, so a failed roll uses up the repetition instead
            // of being tried again.
            ++fired;
            if (b.probability < 1 && m_run.random.value() > b.probability) continue;
            emitFromShape(std::max(0, static_cast<int>(std::lround(b.count.evaluate(at / main.durationSeconds,
                                                                                    m_run.random.value())))),
                          nullptr);
        }
    }
}

// ---------------------------------------------------------------- spawning

void ParticleSystem::emit(int count) { emitFromShape(count, nullptr); }

void ParticleSystem::emitAt(Vector3 worldPosition, int count) { emitFromShape(count, &worldPosition); }

Vector3 ParticleSystem::toWorldPoint(Vector3 p) const { return transform().transformPoint(p); }
Vector3 ParticleSystem::toWorldDirection(Vector3 d) const { return transform().transformDirection(d); }
Vector3 ParticleSystem::fromWorldDirection(Vector3 d) const { return transform().inverseTransformDirection(d); }

// The one place where particles are created. A null worldPoint places the shape by the system's
// own transform; otherwise it is placed at that point.
void ParticleSystem::emitFromShape(int count, const Vector3* worldPoint) {
    if (count <= 0) return;
    // Particles beyond maxParticles are dropped, not postponed: the callers have already taken
    // them off their accumulators. The floor at 0 covers a limit lowered below the live count.
    const int room = std::max(0, main.maxParticles - particleCount());
    count = std::min(count, room);
    if (count == 0) return;
    const bool world = simulationSpaceWorld();
    const float duration = std::max(main.durationSeconds, 1e-3f);
    const float cycleT = m_run.cycleTime / duration;
    const Transform& tr = transform();
    const Vector3 worldOrigin = worldPoint ? *worldPoint : Vector3{};
    const Vector3 localOrigin = worldPoint ? tr.inverseTransformPoint(*worldPoint) : Vector3{};
    m_run.particles.reserve(m_run.particles.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ShapeSample s = sampleShape(shape, m_run.random);
        Particle p;
        p.randomSeed = m_run.random.nextU32();
        const auto pick = [&](const ParticleValue& v, uint32_t salt) {
            // Start values depend on cycle time and the particle's own seed, with one salt for
            // each setting, so lifetime, speed and size are picked independently.
            return v.evaluate(cycleT, particleRandom(p.randomSeed, salt));
        };
        if (world) {
            // A sub-emitter event places the shape at the event point with the emitter's turn.
            p.position = worldPoint ? worldOrigin + tr.rotation() * s.position : toWorldPoint(s.position);
            p.velocity = toWorldDirection(s.direction) * pick(main.startSpeed, kSpeed);
        } else {
            p.position = localOrigin + s.position;
            p.velocity = s.direction * pick(main.startSpeed, kSpeed);
        }
        // Kept above zero because stepParticles divides by it to get the age.
        p.startLifetime = std::max(1e-4f, pick(main.startLifetime, kLifetime));
        p.remainingLifetime = p.startLifetime;
        p.startSize = std::max(0.0f, pick(main.startSize, kSize));
        p.size = p.sizeY = p.startSize;
        p.rotation = pick(main.startRotation, kRotation);
        p.startColor = main.startColor.evaluate(cycleT, particleRandom(p.randomSeed, kColor));
        p.color = p.startColor;
        m_run.particles.push_back(p);
        // The event waits in the queue until this system's next pass through simulate, so births
        // from a direct emit() call reach the children later.
        if (!subEmitters.empty()) queueSubEmits(SubEmitterTrigger::Birth, world ? p.position : toWorldPoint(p.position));
    }
}

void ParticleSystem::queueSubEmits(SubEmitterTrigger trigger, Vector3 worldPosition) {
    for (const ParticleSubEmitter& sub : subEmitters) {
        if (sub.trigger != trigger || !sub.system || sub.system.get() == this) continue;
        // Rolled per entry and event; a probability of 1 or more draws no number.
        if (sub.probability < 1 && m_run.random.value() > sub.probability) continue;
        m_run.subEmits.push_back({sub.system, worldPosition});
    }
}

} // namespace vv
