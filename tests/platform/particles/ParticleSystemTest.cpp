/*
 * Steps particle systems by hand in sixtieths of a second and compares counts, positions, speeds
 * and colours with values worked out on paper. Tests usually take a quiet system from the fixture,
 * switch on the one feature they check, and then either play it or emit single particles. The last
 * two go through the engine instead, because they check what cloning and real frames do. Emission
 * and shapes may draw random numbers, so the shared generator is reseeded before each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/particles/ParticleForceField.h"
#include "platform/render/particles/ParticleSystem.h"
#include "tests/support/StillParticles.h"

using namespace vv;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Gives each test the same random sequence, whichever tests ran before it.
    void SetUp() override { Random::shared().reseed(7); }

    // A stopped, empty system with no emission of its own: tests switch on what they check.
    ParticleSystem& makeSystem(Vector3 position = {}) {
        GameObject& o = engine.createObject("fx");
        o.transform().setPosition(position);
        return vv::testing::addStillParticles(o);
    }
    static void run(ParticleSystem& ps, float seconds) {
        // The small margin absorbs rounding in the sum of steps: one second gives exactly 60
        // steps, where a sum just short of 1 would otherwise add another.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) ps.simulate(kStep);
    }

    Engine engine;
};

TEST_F(ParticleSystemTest, BurstEmitsExactlyItsCount) {
    struct Case {
        int count, cycles, maxParticles, expected;
    };
    // The last two rows are the special ones: 3 cycles of 20 add up to 60, and a burst of 400 is
    // cut to the 100 particles allowed.
    for (const Case c : {Case{1, 1, 1000, 1}, Case{30, 1, 1000, 30}, Case{250, 1, 1000, 250},
                         Case{20, 3, 1000, 60}, Case{400, 1, 100, 100}}) {
        ParticleSystem& ps = makeSystem();
        ps.main.maxParticles = c.maxParticles;
        ps.emission.bursts = {ParticleBurst{0, static_cast<float>(c.count), c.cycles, 0.1f}};
        ps.play();
        ps.simulate(kStep);
        // After one step only the first cycle has fired, so the row with three cycles shows 20
        // here and reaches 60 later.
        EXPECT_EQ(ps.particleCount(), c.cycles == 1 ? c.expected : c.count) << c.count;
        run(ps, 1);
        EXPECT_EQ(ps.particleCount(), c.expected) << c.count << " x" << c.cycles;
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsItsRateInOneSecond) {
    for (float rate : {1.0f, 10.0f, 37.0f, 200.0f}) {
        ParticleSystem& ps = makeSystem();
        ps.emission.rateOverTime = rate;
        ps.play();
        run(ps, 1);
        // A rate of 1 is a sixtieth of a particle per step, so fractions must carry over between
        // steps. The tolerance of one covers where the last fraction falls.
        EXPECT_NEAR(ps.particleCount(), rate, 1.0f) << rate;
    }
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheEmittersMotion) {
    ParticleSystem& ps = makeSystem();
    ps.emission.rateOverDistance = 4; // per metre
    ps.play();
    // A step at the starting place comes first, so distance is counted from there. The ten moves
    // of half a metre then make 5 m, and at 4 per metre that is 20 particles.
    ps.simulate(kStep);
    for (int i = 1; i <= 10; ++i) {
        ps.transform().setPosition({i * 0.5f, 0, 0});
        ps.simulate(kStep);
    }
    EXPECT_NEAR(ps.particleCount(), 20, 1);
}

TEST_F(ParticleSystemTest, LifetimeKillsParticlesAndEndsANonLoopingSystem) {
    ParticleSystem& ps = makeSystem();
    ps.main.loop = false;
    ps.main.durationSeconds = 0.2f;
    ps.main.startLifetime = 0.5f;
    ps.emission.bursts = {ParticleBurst{0, 10}};
    ps.play();
    // At 0.4 s emission has been over since 0.2 s, but the particles live until 0.5 s, so the
    // system still counts as playing. By 0.6 s both have ended.
    run(ps, 0.4f);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    run(ps, 0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, GravityModifierAcceleratesDownwards) {
    for (float modifier : {0.0f, 1.0f, 0.5f}) {
        ParticleSystem& ps = makeSystem();
        ps.main.gravityModifier = modifier;
        ps.emit(1);
        run(ps, 1);
        const Particle& p = ps.particles().at(0);
        // Speed comes out the same for any step size, but position does not: at full gravity 60
        // steps give 4.987 m instead of 4.905 m, an excess of 0.082 that fits the tolerance of
        // 0.1.
        EXPECT_NEAR(p.velocity.y, -9.81f * modifier, 1e-3f) << modifier;
        // Semi-implicit steps land a little past half g t².
        EXPECT_NEAR(p.position.y, -0.5f * 9.81f * modifier, 0.1f * modifier + 1e-6f) << modifier;
        EXPECT_EQ(p.position.x, 0.0f);
    }
}

TEST_F(ParticleSystemTest, PlaneCollisionBouncesAndCostsLifetime) {
    ParticleSystem& ps = makeSystem({0, 1, 0});
    ps.main.startSpeed = 5;
    ps.main.startSize = 0.2f;
    ps.shape.rotationDegrees = {90, 0, 0}; // +Z turned to point down
    ps.collision.enabled = true;
    ps.collision.planes = {ParticlePlane{{0, 0, 0}, Vector3::up()}};
    ps.collision.bounce = 1;
    ps.collision.dampen = 0.2f;
    ps.collision.lifetimeLoss = 0.25f;
    ps.emit(1);
    ASSERT_NEAR(ps.particles()[0].velocity.y, -5, 1e-4f);
    // With a radius of 0.1 the particle touches after 0.9 m, at 0.18 s. It then climbs at 5 × 0.8
    // = 4 m/s, so there is time for one hit only.
    run(ps, 0.3f);
    const Particle& p = ps.particles().at(0);
    EXPECT_GT(p.velocity.y, 3.5f);           // turned upwards, a fifth slower
    EXPECT_LT(p.velocity.y, 4.0f + 1e-3f);
    EXPECT_GE(p.position.y, 0.1f - 1e-4f);   // never below the plane by more than its radius
    // The loss is a quarter of the starting lifetime of 10, not of what is left. A quarter of the
    // remainder would cost about 2.45 and miss the tolerance.
    EXPECT_NEAR(p.remainingLifetime, 10 - 0.3f - 2.5f, 0.02f);
}

TEST_F(ParticleSystemTest, SlowParticlesDieOnCollisionAndSpawnSubEmitters) {
    ParticleSystem& ps = makeSystem({0, 1, 0});
    ps.main.startSpeed = 5;
    ps.shape.rotationDegrees = {90, 0, 0};
    ps.collision.enabled = true;
    ps.collision.planes = {ParticlePlane{{0, 0, 0}, Vector3::up()}};
    ps.main.startSize = 0.2f;
    ps.collision.dampen = 1; // stops dead at the first hit
    // Full dampening leaves a speed of 0, which is below this limit, so the first hit kills the
    // particle.
    ps.collision.minKillSpeed = 0.1f;

    GameObject& splashObject = engine.createObject("splash", &ps.gameObject());
    auto& splash = splashObject.addComponent<ParticleSystem>();
    // In world space the positions checked below are heights above the plane, with no transform to
    // apply.
    splash.main.simulationSpace = ParticleSpace::World;
    splash.main.loop = false;
    splash.shape.type = ParticleShapeType::Point;
    splash.emission.rateOverTime = 0;
    splash.emission.bursts = {ParticleBurst{0, 4}};
    ps.subEmitters = {ParticleSubEmitter{splash, SubEmitterTrigger::Collision}};
    ps.play();
    // Empties the splash, so the count below holds only what the collisions spawn.
    splash.clear();

    ps.emit(3);
    run(ps, 0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    // Each of the three hits sets off the burst of 4. The height checked next is the radius of a
    // particle of size 0.2.
    EXPECT_EQ(splash.particleCount(), 12);
    for (const Particle& s : splash.particles()) EXPECT_NEAR(s.position.y, 0.1f, 1e-3f); // where the dying particle touched
    // A sub-emitter does not emit on its own.
    splash.play();
    // The burst is due at time 0, so playing the splash by hand would add 4 more if it emitted for
    // itself.
    splash.simulate(kStep);
    EXPECT_EQ(splash.particleCount(), 12);
}

TEST_F(ParticleSystemTest, ForceFieldPushesOnlyParticlesInsideItsRange) {
    GameObject& fieldObject = engine.createObject("Wind");
    fieldObject.transform().setPosition({10, 0, 0});
    auto& field = fieldObject.addComponent<ParticleForceField>();
    field.direction = {0, 3, 0};
    field.endRange = 5;

    struct Case {
        Vector3 emitter;
        bool useList, listed;
        float expectedVy;
    };
    // The field sits at x = 10 and reaches 5 m: 10.5 is inside, -1 is not. Inside, 3 times the
    // multiplier 2 gives 6 m/s after one second. Once the influence list is in use, being in range
    // is not enough.
    for (const Case c : {Case{{10.5f, 0, 0}, false, false, 6}, Case{{-1, 0, 0}, false, false, 0},
                         Case{{10.5f, 0, 0}, true, false, 0}, Case{{10.5f, 0, 0}, true, true, 6}}) {
        ParticleSystem& ps = makeSystem(c.emitter);
        ps.externalForces.enabled = true;
        ps.externalForces.multiplier = 2;
        ps.externalForces.useInfluenceList = c.useList;
        if (c.listed) ps.externalForces.influences = {field};
        ps.emit(1);
        // The pushed particle rises about 3 m in this second, so it is still within the field's
        // range at the end.
        run(ps, 1);
        EXPECT_NEAR(ps.particles().at(0).velocity.y, c.expectedVy, 1e-3f) << c.emitter.x << c.useList << c.listed;
    }
    // The new system would be in range and uses no list, so only the disabled field can explain a
    // speed of zero.
    field.setEnabled(false);
    ParticleSystem& ps = makeSystem({10.5f, 0, 0});
    ps.externalForces.enabled = true;
    ps.emit(1);
    run(ps, 1);
    EXPECT_EQ(ps.particles().at(0).velocity.y, 0.0f);
}

TEST_F(ParticleSystemTest, PrewarmStartsFull) {
    for (bool prewarm : {false, true}) {
        ParticleSystem& ps = makeSystem();
        ps.main.durationSeconds = 2;
        ps.main.startLifetime = 1;
        ps.main.prewarm = prewarm;
        ps.emission.rateOverTime = 30;
        ps.play();
        // Nothing has been simulated yet, so play() itself must do the filling. At 30 per second
        // and a life of 1 s, about 30 are alive at any time.
        EXPECT_NEAR(ps.particleCount(), prewarm ? 30 : 0, 1) << prewarm;
    }
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhenTheEmitterMovesAndLocalOnesFollow) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSystem& ps = makeSystem();
        ps.main.simulationSpace = space;
        ps.emit(1);
        ps.transform().setPosition({3, 0, 0});
        ps.simulate(kStep);
        const Vector3 p = ps.particles().at(0).position;
        // A local position has to pass through the emitter's transform to be comparable. The
        // stored x stays 0 either way, and only the local particle is seen at 3.
        const Vector3 seen = ps.simulationSpaceWorld() ? p : ps.transform().transformPoint(p);
        EXPECT_EQ(seen.x, space == ParticleSpace::World ? 0.0f : 3.0f);
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto positions = [&] {
        // Reseeding inside the lambda lets both calls start from the same random sequence. Doing
        // it once outside would let the second call continue where the first stopped.
        Random::shared().reseed(42);
        ParticleSystem& ps = makeSystem();
        ps.shape.type = ParticleShapeType::Sphere;
        ps.main.startSpeed = ParticleValue(1, 3);
        ps.main.startSize = ParticleValue(0.1f, 0.5f);
        ps.emission.rateOverTime = 50;
        ps.play();
        run(ps, 0.5f);
        std::vector<float> out;
        for (const Particle& p : ps.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    const auto first = positions();
    // Two empty lists would be equal too, so the comparison means something only if particles were
    // emitted.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, positions());
}

TEST_F(ParticleSystemTest, OverLifetimeModulesShapeColourAndSize) {
    ParticleSystem& ps = makeSystem();
    ps.main.startLifetime = 1;
    ps.main.startSize = 2;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color = ParticleColor::gradient(
        Gradient({{Color::white(), 0}, {Color::red(), 1}}, {{1, 0}, {0, 1}}));
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.size = ParticleValue::curve(AnimationCurve::linear(0, 1, 1, 0));
    ps.emit(1);
    // Half of the 1 s life: the size is 2 × 0.5 = 1, green and alpha have dropped from 1 to 0.5,
    // and red is 1 at both ends.
    run(ps, 0.5f);
    const Particle& p = ps.particles().at(0);
    EXPECT_NEAR(p.size, 1, 0.05f);
    EXPECT_NEAR(p.color.g, 0.5f, 0.05f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
    EXPECT_EQ(p.color.r, 1.0f);
}

TEST_F(ParticleSystemTest, CloneStartsFreshAndStepsWithScaledFrameTime) {
    ParticleSystem& source = makeSystem();
    source.emission.rateOverTime = 60;
    source.play();
    run(source, 0.5f);
    ASSERT_GT(source.particleCount(), 0);

    GameObject& copy = engine.instantiate(source.gameObject());
    ParticleSystem& ps = *copy.getComponent<ParticleSystem>();
    EXPECT_TRUE(ps.isPlaying()); // played on awake
    // The clone takes over the emission settings but none of the source's live particles.
    EXPECT_EQ(ps.particleCount(), 0);
    source.stop(ParticleStopBehavior::StopEmittingAndClear);
    engine.setTimeScale(0);
    // With time stopped, even 30 frames must emit nothing. The 60 frames at normal speed are one
    // second, hence 60 particles.
    engine.runFrames(30);
    EXPECT_EQ(ps.particleCount(), 0);
    engine.setTimeScale(1);
    engine.runFrames(60);
    EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, ClonedEffectKeepsItsOwnSubEmitter) {
    GameObject& root = engine.createObject("rain");
    auto& rain = root.addComponent<ParticleSystem>();
    GameObject& splashObject = engine.createObject("splash", &root);
    auto& splash = splashObject.addComponent<ParticleSystem>();
    splash.emission.rateOverTime = 50; // would emit on its own if it played
    rain.subEmitters = {ParticleSubEmitter{splash, SubEmitterTrigger::Death}};

    GameObject& copy = engine.instantiate(root);
    auto* copyRain = copy.getComponent<ParticleSystem>();
    auto* copySplash = copy.find("splash")->getComponent<ParticleSystem>();
    ASSERT_EQ(copyRain->subEmitters.size(), 1u);
    // The reference must lead to the splash inside the clone. Still pointing at the source's
    // child, the copied rain would feed the wrong effect.
    EXPECT_EQ(copyRain->subEmitters[0].system.get(), copySplash);
    EXPECT_TRUE(copyRain->isPlaying());
    EXPECT_FALSE(copySplash->isPlaying());
    // Half a second at 50 per second would leave about 25 particles if the splash emitted for
    // itself.
    engine.runFrames(30);
    EXPECT_EQ(copySplash->particleCount(), 0);
}

} // namespace
