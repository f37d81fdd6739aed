// The weather on the camera: elements built from their settings, the wind that blows and
// turns them, lightning from its template, and the sizes of the sky they are framed on.
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/particles/ParticleForceField.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Drives WeatherController through its public calls on a small scene and reads the result off the
// particle systems, the wind's force field and the log. SetUp builds a sky and a weather object
// that frames itself on it; a test then changes wind or lightning, runs a frame so that the change
// has taken hold, and looks at what was built. Gravity is fixed at -10, and together with the wind
// it gives the rotations expected here. Members are public so that the plain function pointers in
// a case table can reach them through a WeatherTest reference.
class WeatherTest : public SceneryTest {
public:
    void SetUp() override {
        SceneryTest::SetUp();
        // The source belongs to this test's engine and goes with it.
        vv::ParticleSystem::setGravitySource([] { return vv::Vector3{0, -10, 0}; });
        auto& s = engine.createObject("Sky").addComponent<TimeandSky>();
        s.spawnBackground = true;
        s.backgroundShades = {{12, 0, {}}};
        sky = &s;
        weather = &engine.createObject("Weather").addComponent<WeatherController>();
        weather->timeAndSkyScript = s;
        // Tests take the sky's background sizes as their measure, so the scene has run a frame
        // before the first of them is read.
        frames(1);
    }

    // A baseline that falls by gravity alone: with a start speed of 0 and a gravityModifier of 1
    // its travel is (wind, -10), so a wind of 10 tilts it by 45 degrees. Tests copy it and change
    // what they need. It is static so that lambdas without a capture can call it.
    static WeatherParticleEffect rain() {
        WeatherParticleEffect e;
        e.effectName = "Rain";
        e.particleLifetime = 2;
        e.particleStartSpeed = 0;
        e.particleMinMaxSize = {0.05f, 0.1f};
        e.gravityModifier = 1;
        e.emissionRate = 200;
        e.effectedByWind = true;
        e.windEffectMultiplier = 1;
        e.rotatesWithWind = true;
        e.effectMaterial = vv::Material::create();
        e.spawnOrderInLayer = 12;
        return e;
    }
    // Gives the root one particle system and adds a Strike child for each further one: 2 makes a
    // root and one child, 1 makes a root alone. The object lives among the engine's templates, not
    // in the scene where the weather hangs.
    vv::GameObject& boltTemplate(int systems) {
        vv::GameObject& t = engine.templates().createObject("Bolt");
        t.addComponent<vv::ParticleSystem>();
        for (int i = 1; i < systems; ++i) engine.templates().createObject("Strike", &t).addComponent<vv::ParticleSystem>();
        return t;
    }

    // Both point at components that belong to objects in the engine, so the fixture frees neither.
    TimeandSky* sky = nullptr;
    WeatherController* weather = nullptr;
};

// The expected angle comes from the travel: wind times multiplier sideways, gravity times its
// modifier downwards, and the start speed along the edge's turned +Y. For a wind of 10 at half
// strength that is (5, -10), and atan(5 / 10) is 26.565 degrees.
TEST(WindStartRotation, PointsParticlesAlongTheirTravel) {
    struct Case {
        float shapeZ, speed, gravityModifier;
        vv::Vector2 wind;
        float multiplier, degrees;
    };
    const Case cases[] = {
        {0, 0, 1, {0, 0}, 1, 0},             // falling straight down: upright
        {0, 0, 1, {10, 0}, 1, 45},           // blown right as hard as it falls: its top leans left
        {0, 0, 1, {10, 0}, 0.5f, 26.565f},   // the element feels half of it
        {0, 5, 0, {0, 0}, 1, -180},          // shot upwards along the edge's +Y
        {90, 5, 0, {0, 0}, 1, 270},         // an edge turned a quarter: along −X
    };
    // Angles are compared through deltaAngle because they may differ by whole turns: -180 and 180
    // are the same rotation, as are 270 and -90.
    for (const Case& c : cases)
        EXPECT_NEAR(vv::mathf::deltaAngle(windStartRotation(c.shapeZ, c.speed, c.gravityModifier, -10, c.wind, c.multiplier),
                                          c.degrees),
                    0, 1e-3f)
            << c.shapeZ << " " << c.wind.x;
}

TEST_F(WeatherTest, AnElementIsBuiltFromItsSettingsOnTheSkysFrame) {
    WeatherParticleEffect e = rain();
    e.changeSizeWithSpeed = true;
    e.minMaxXSizeChangeWithSpeed = {1, 1};
    // The ranges differ, so the system has to keep the axes apart: X stays at 1 while Y stretches
    // up to 4.
    e.minMaxYSizeChangeWithSpeed = {1, 4};
    e.swayParticle = true;
    e.xSwayAmount = 0.5f;
    e.enableParticleCollisions = true;
    e.bounceOnCollision = 0.2f;
    e.collisionLayers = 1 << 3;
    e.doesParticleSplash = true;
    e.splashName = "Splash";
    e.splashBurstAmount = 4;
    e.splashCanCollide = true;
    e.shapeSizeMultiplier = 1.2f;
    // A wind of 2 against a fall of 10 leans the particles by atan(2 / 10), about 11.3 degrees.
    // The frame after it lets the wind object exist before the element needs it as an influence.
    weather->ChangeWind(true, 2, 0, false);
    frames(1);
    vv::GameObject& o = weather->SpawnWeatherElement(e);
    EXPECT_EQ(o.name(), "Rain");
    EXPECT_EQ(o.parent(), &weather->gameObject());
    EXPECT_EQ(o.transform().localPosition(), (vv::Vector3{0, sky->backgroundHeight, 0}));
    const auto& p = *o.getComponent<vv::ParticleSystem>();
    EXPECT_TRUE(p.isPlaying());
    // Room for all the particles alive at once: 200 a second times a lifetime of 2 seconds.
    EXPECT_EQ(p.main.maxParticles, 400);
    EXPECT_EQ(p.shape.type, vv::ParticleShapeType::Edge);
    EXPECT_FLOAT_EQ(p.shape.scale.x, sky->backgroundWidth * 1.2f);
    EXPECT_FLOAT_EQ(p.shape.scale.y, sky->backgroundHeight * 1.2f);
    EXPECT_TRUE(p.sizeBySpeed.enabled && p.sizeBySpeed.separateAxes);
    EXPECT_TRUE(p.velocityOverLifetime.enabled);
    EXPECT_EQ(p.velocityOverLifetime.space, vv::ParticleSpace::World);
    EXPECT_TRUE(p.collision.enabled);
    EXPECT_EQ(p.collision.collidesWith, 1 << 3);
    EXPECT_EQ(p.sortingOrder, 12);
    ASSERT_EQ(p.externalForces.influences.size(), 1u);
    // The influence is the controller's own field, not a copy.
    EXPECT_EQ(p.externalForces.influences[0], weather->myWindObject);
    ASSERT_EQ(p.subEmitters.size(), 1u);
    const vv::ParticleSystem& splash = *p.subEmitters[0].system;
    EXPECT_EQ(splash.gameObject().name(), "Splash");
    EXPECT_EQ(splash.main.maxParticles, 300);
    EXPECT_EQ(splash.emission.bursts.size(), 1u);
    // With splashCanCollide set, the splash takes over the element's collision layers, and a hit
    // costs it no lifetime.
    EXPECT_EQ(splash.collision.collidesWith, 1 << 3);
    EXPECT_FLOAT_EQ(splash.collision.lifetimeLoss, 0);
    EXPECT_NEAR(p.main.startRotation.evaluate(0, 0), windStartRotation(0, 0, 1, -10, {2, 0}, 1), 1e-4f);
}

// Offsets are counted in whole sky sizes from the weather object: top is one height up, left one
// width to the left. customSpawnLocation is a fraction of the same sizes, so {0.5, -0.25} means
// half a width right and a quarter of a height down.
TEST_F(WeatherTest, EachLocationPlacesTheElementOnTheSkysFrame) {
    const float w = sky->backgroundWidth, h = sky->backgroundHeight;
    struct Case {
        SpawnLocation at;
        vv::Vector3 expected;
    };
    // The value 9 names no location; such an element is still built, at the centre.
    for (const Case c : {Case{SpawnLocation::top, {0, h, 0}}, Case{SpawnLocation::left, {-w, 0, 0}},
                         Case{SpawnLocation::right, {w, 0, 0}}, Case{SpawnLocation::bottom, {0, -h, 0}},
                         Case{SpawnLocation::center, {0, 0, 0}}, Case{SpawnLocation::custom, {0.5f * w, -0.25f * h, 0}},
                         Case{static_cast<SpawnLocation>(9), {0, 0, 0}}}) {
        WeatherParticleEffect e = rain();
        // No wind object exists in this test, and an element that feels the wind would log a line
        // about that.
        e.effectedByWind = false;
        e.spawnLocation = c.at;
        e.customSpawnLocation = {0.5f, -0.25f};
        EXPECT_EQ(weather->SpawnWeatherElement(e).transform().localPosition(), c.expected) << static_cast<int>(c.at);
    }
    // Counted over all seven elements, so the six known locations do not log it.
    EXPECT_EQ(log.count("Invalid location for weather element"), 1);
}

// The last argument of ChangeWind decides whether the numbers passed count: with false they are
// taken, with true the stored direction stays and the zeros are ignored. That is how the wind goes
// off and comes back at -10.
TEST_F(WeatherTest, TurningTheWindOffRemovesTheFieldAndTurnsOnlyRotatingElementsBack) {
    weather->ChangeWind(true, 10, 0, false);
    frames(1);
    ASSERT_TRUE(weather->myWindObject);
    EXPECT_EQ(weather->myWindObject->gameObject().name(), "Wind");
    EXPECT_EQ(weather->myWindObject->gameObject().parent(), &weather->gameObject());
    EXPECT_FLOAT_EQ(weather->myWindObject->endRange, 4 * sky->backgroundWidth);
    EXPECT_FLOAT_EQ(weather->myWindObject->direction.x, 10);
    vv::ParticleSystem& turning = *weather->SpawnWeatherElement(rain()).getComponent<vv::ParticleSystem>();
    WeatherParticleEffect upright = rain();
    upright.rotatesWithWind = false;
    vv::ParticleSystem& straight = *weather->SpawnWeatherElement(upright).getComponent<vv::ParticleSystem>();
    EXPECT_NEAR(turning.main.startRotation.evaluate(0, 0), 45, 1e-3f);
    EXPECT_FLOAT_EQ(straight.main.startRotation.evaluate(0, 0), 0);
    weather->ChangeWind(true, -10, 0, false);
    frames(1);
    // The element already in the scene is turned, not rebuilt: the new travel (-10, -10) mirrors
    // the old one, so 45 becomes -45.
    EXPECT_NEAR(turning.main.startRotation.evaluate(0, 0), -45, 1e-3f);
    EXPECT_FLOAT_EQ(straight.main.startRotation.evaluate(0, 0), 0) << "built not to turn, it stays upright";
    weather->ChangeWind(false, 0, 0, true);
    frames(1);
    EXPECT_FALSE(weather->myWindObject);
    EXPECT_EQ(engine.find("Weather/Wind"), nullptr);
    // The removed field has to leave the element's list too, or an entry would remain for an
    // object that is gone.
    EXPECT_TRUE(turning.externalForces.influences.empty());
    EXPECT_NEAR(turning.main.startRotation.evaluate(0, 0), 0, 1e-3f) << "back to its own travel";
    EXPECT_FLOAT_EQ(weather->windDirectionAndMagnitude.x, -10) << "kept for the next time";
    weather->ChangeWind(true, 0, 0, true);
    frames(1);
    EXPECT_FLOAT_EQ(weather->myWindObject->direction.x, -10);
}

// The root system takes its rate from the frequency and its radius from the sky's width, while the
// second system carries the collision layers and the drawing order.
TEST_F(WeatherTest, LightningHangsAtTheSkysTopAndARateChangeRebuildsIt) {
    weather->myLightening.myLighteningTemplate = boltTemplate(2);
    weather->myLightening.lighteningCollisionLayers = 1 << 2;
    weather->myLightening.lighteningOrderInLayer = 20;
    weather->ChangeLightening(true, 0.5f, false);
    frames(1);
    vv::GameObject* bolt = weather->myLightening.currentLightening.get();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->transform().localPosition(), (vv::Vector3{0, sky->backgroundHeight, 0}));
    const auto systems = bolt->getComponentsInChildren<vv::ParticleSystem>();
    ASSERT_EQ(systems.size(), 2u);
    EXPECT_FLOAT_EQ(systems[0]->shape.radius, 1.1f * sky->backgroundWidth);
    EXPECT_FLOAT_EQ(systems[0]->emission.rateOverTime.evaluate(0, 0), 0.5f);
    EXPECT_TRUE(systems[1]->collision.enabled);
    EXPECT_EQ(systems[1]->collision.collidesWith, 1 << 2);
    EXPECT_EQ(systems[1]->sortingOrder, 20);
    weather->ChangeLightening(true, 2, false);
    frames(1);
    vv::GameObject* again = weather->myLightening.currentLightening.get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, bolt);
    EXPECT_FLOAT_EQ(again->getComponent<vv::ParticleSystem>()->emission.rateOverTime.evaluate(0, 0), 2);
    // With true as the last argument the 0 is ignored, so the frequency of 2 outlives the
    // switch-off.
    weather->ChangeLightening(false, 0, true);
    frames(1);
    EXPECT_FALSE(weather->myLightening.currentLightening);
    EXPECT_FLOAT_EQ(weather->myLightening.lighteningFrequency, 2);
}

TEST_F(WeatherTest, FollowsTheCameraAndFramesItselfOnTheViewWithoutASky) {
    moveCamera(12);
    frames(1);
    EXPECT_FLOAT_EQ(weather->transform().position().x, 12);
    EXPECT_FLOAT_EQ(weather->transform().position().z, 0);
    // Without a sky the controller falls back to the camera: the height is the orthographic size,
    // 3, and the width is that times the aspect ratio.
    weather->timeAndSkyScript.reset();
    camera->orthographicSize = 3;
    frames(1);
    EXPECT_FLOAT_EQ(weather->backgroundHeight, 3);
    EXPECT_FLOAT_EQ(weather->backgroundWidth, 3 * camera->aspect());
}

// A missing value is reported once and not once a frame, which is why five frames pass before the
// lines are counted.
TEST_F(WeatherTest, MissingSceneValuesGiveTheirLineAndNoCrash) {
    struct Case {
        const char* name;
        void (*act)(WeatherTest&);
        const char* line;
    };
    // The order matters. The case without a template has to precede the one that sets a template,
    // and the case that drops the sky comes last because nothing puts the sky back.
    const Case cases[] = {
        {"wind without its object", [](WeatherTest& t) { t.weather->SpawnWeatherElement(rain()); },
         "Element effected by wind, but no wind object defined"},
        {"rotation without the object",
         [](WeatherTest& t) {
             // The flag is set directly and no frame runs before the spawn, so the wind is on
             // while its object does not exist yet.
             t.weather->isWindOn = true;
             t.weather->SpawnWeatherElement(rain());
         },
         "Wind enabled but no object found for rotation calculation"},
        {"no template", [](WeatherTest& t) { t.weather->ChangeLightening(true, 1, false); },
         "WeatherController: lightning is on without a myLighteningTemplate"},
        {"one system",
         [](WeatherTest& t) {
             t.weather->myLightening.myLighteningTemplate = t.boltTemplate(1);
             t.weather->ChangeLightening(true, 1, false);
         },
         "WeatherController: the lightning template has no second particle system to collide"},
        {"no sky", [](WeatherTest& t) { t.weather->timeAndSkyScript.reset(); },
         "WeatherController: no timeAndSkyScript, so the weather is framed on the camera's view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.act(*this);
        frames(5);
        EXPECT_EQ(log.count(c.line), 1);
        // Switched off and given a frame, the wind or lightning of one case is gone before the
        // next begins.
        weather->isWindOn = weather->isLighteningOn = false;
        frames(1);
    }
}

} // namespace
} // namespace velvane::scenery
