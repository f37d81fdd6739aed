/*
 * Describes the kinds of weather and chooses which one blows. backdropWeather gives the name set
 * for this run or, without one, a name worked out from the date. weatherNamed turns a name into a
 * Weather with new effects and materials at each call, so a caller may change them or move them
 * out. lightningTemplate is different: it builds one object per engine and returns the same one
 * afterwards.
 */
#include "content/scenery/Weathers.h"

#include <cstdint>
#include <iterator>
#include <memory>

#include "content/scenery/Backdrop.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/particles/ParticleSystem.h"

namespace velvane::content::scenery {
namespace {

using velvane::scenery::SpawnLocation;
using velvane::scenery::WeatherParticleEffect;
using vv::Color;

// After the hills and before the scene's own content.
constexpr int kWeatherOrder = -50;

std::shared_ptr<vv::Material> paint(Color color, vv::BlendMode blend = vv::BlendMode::Alpha) {
    auto m = vv::Material::create(color, vv::MaterialShader::Unlit);
    m->transparent = true;
    m->blend = blend;
    return m;
}

// Drops and flakes stop on the backdrop's colliders (the front hills' crest) and splash there.
void landAndSplash(WeatherParticleEffect& e, const char* splash, Color color, int burst, float speed) {
    e.enableParticleCollisions = true;
    e.collisionLayers = 1 << kBackdropLayer;
    // A drop loses its whole life at the first hit, so it vanishes where its splash appears.
    e.lifetimeLossOnCollision = 1;
    e.doesParticleSplash = true;
    e.splashName = splash;
    e.splashStartSpeed = speed;
    e.splashLife = 0.3f;
    e.splashColor = color;
    e.splashSize = 0.035f;
    e.splashOffset = {0, 0.05f, 0};
    e.splashGravityModifer = 0.6f;
    e.splashBurstAmount = burst;
    e.splashShapeType = vv::ParticleShapeType::Circle;
    e.splashShapeSize = 0.05f;
    e.splashMaterial = paint(Color::white());
}

// rate is drops per second and sets how dense the rain looks. With a life of 1.6 seconds, 320
// keeps up to about 512 drops in the air and the storm's 900 about 1440.
WeatherParticleEffect rain(float rate) {
    WeatherParticleEffect e;
    e.effectName = "Rain";
    e.spawnLocation = SpawnLocation::top;
    e.particleLifetime = 1.6f;
    e.particleColor = {0.78f, 0.84f, 0.95f, 0.55f};
    e.particleStartSpeed = 0;
    e.particleMinMaxSize = {0.025f, 0.04f};
    e.gravityModifier = 1.5f;
    e.emissionRate = rate;
    e.shapeSizeMultiplier = 1.4f; // wider than the view: the wind carries drops in from the side
    // Streaks that stretch as they fall.
    e.changeSizeWithSpeed = true;
    e.minMaxXSizeChangeWithSpeed = {1, 1};
    e.minMaxYSizeChangeWithSpeed = {2, 7};
    e.prewarmParticleEffect = true;
    e.effectedByWind = true;
    e.windEffectMultiplier = 1;
    e.rotatesWithWind = true;
    e.spawnOrderInLayer = kWeatherOrder;
    e.effectMaterial = paint(Color::white());
    landAndSplash(e, "Rain Splash", {0.82f, 0.88f, 0.98f, 0.7f}, 3, 1.6f);
    return e;
}

WeatherParticleEffect snow() {
    WeatherParticleEffect e;
    e.effectName = "Snow";
    e.spawnLocation = SpawnLocation::top;
    // Flakes fall slowly under their small gravityModifier, so they need far longer than rain to
    // cross the view. At 70 a second this makes about 770 flakes at once.
    e.particleLifetime = 11;
    e.particleStartSpeed = 0;
    e.particleMinMaxSize = {0.05f, 0.12f};
    e.gravityModifier = 0.09f;
    e.emissionRate = 70;
    e.shapeSizeMultiplier = 1.5f;
    e.swayParticle = true;
    e.xSwayAmount = 0.5f;
    e.ySwayAmount = 0.1f;
    e.prewarmParticleEffect = true;
    e.effectedByWind = true;
    e.windEffectMultiplier = 0.3f;
    e.spawnOrderInLayer = kWeatherOrder;
    e.effectMaterial = paint(Color::white());
    landAndSplash(e, "Snow Puff", {1, 1, 1, 0.6f}, 2, 0.4f);
    return e;
}

// Empty means that no weather was set for the run.
std::string g_runWeather;

} // namespace

// Keep this list in step with the names that weatherNamed accepts.
const std::vector<std::string>& weatherNames() {
    static const std::vector<std::string> names{"clear", "rain", "snow", "storm"};
    return names;
}

// The values fill Weather's fields by position, so a change to the order of its fields must be
// repeated here. Snow leaves out the last one, the rain volume. An unknown name gives nullopt,
// which callers must handle.
std::optional<Weather> weatherNamed(const std::string& name) {
    if (name == "clear") return Weather{name};
    if (name == "rain") return Weather{name, {rain(320)}, true, {-1.5f, 0}, false, 0, {0.7f, 0.72f, 0.76f, 1}, 0.3f};
    if (name == "snow") return Weather{name, {snow()}, true, {0.6f, 0}, false, 0, {0.86f, 0.88f, 0.92f, 1}};
    if (name == "storm") return Weather{name, {rain(900)}, true, {-7, 0}, true, 0.35f, {0.5f, 0.52f, 0.58f, 1}, 0.6f};
    return std::nullopt;
}

// The name is not checked here. With an unknown one the backdrop warns and shows a clear sky,
// while the track weather builds nothing. An empty name brings back the weather of the day.
void setRunWeather(std::string name) { g_runWeather = std::move(name); }

std::string weatherOfTheDay(const vv::DateTime& date) {
    // A fixed scramble of the date, so neighbouring days differ.
    std::uint32_t h = static_cast<std::uint32_t>(date.year * 372 + date.month * 31 + date.day);
    // Before the mixing, each date has its own number: the last day of a year gives year * 372 +
    // 403, and the next day gives one more. Unsigned arithmetic wraps on overflow, so a date gives
    // the same result on every run.
    h ^= h >> 15;
    h *= 0x2c1b3c6dU;
    h ^= h >> 12;
    h *= 0x297a2d39U;
    h ^= h >> 15;
    const bool winter = date.month == 12 || date.month <= 2;
    // Repeated names set the odds: snow takes three of the six places.
    static const char* const kWinter[] = {"clear", "snow", "clear", "snow", "snow", "clear"};
    // Five places in eight are clear, two rain and one storm.
    static const char* const kOther[] = {"clear", "clear", "rain", "clear", "rain", "clear", "storm", "clear"};
    return winter ? kWinter[h % std::size(kWinter)] : kOther[h % std::size(kOther)];
}

std::string backdropWeather() { return g_runWeather.empty() ? weatherOfTheDay(vv::clock::now()) : g_runWeather; }

// Looks the template up by name before building it, as starsTemplate does.
vv::GameObject& lightningTemplate(vv::Engine& engine) {
    for (vv::GameObject* existing : engine.templates().rootObjects())
        if (existing->name() == "Lightning") return *existing;
    vv::GameObject& o = engine.templates().createObject("Lightning");
    // The bolt: a bright streak shot down from somewhere along the sky's top edge.
    auto& bolt = o.addComponent<vv::ParticleSystem>();
    bolt.main.startLifetime = 0.25f;
    // At 40 metres a second for 0.25 seconds the streak travels 10 metres, the full height of a
    // view with an orthographicSize of 5.
    bolt.main.startSpeed = 40;
    bolt.main.startSize = vv::ParticleValue(0.12f, 0.2f);
    bolt.main.startColor = Color{0.92f, 0.94f, 1, 1};
    // In world space, sparks already in the air stay on their path when the emitter moves.
    bolt.main.simulationSpace = vv::ParticleSpace::World;
    bolt.shape.type = vv::ParticleShapeType::Edge;
    bolt.shape.rotationDegrees = {0, 0, 180};
    bolt.sizeBySpeed.enabled = true;
    bolt.sizeBySpeed.separateAxes = true;
    bolt.sizeBySpeed.y = 40;
    bolt.material = paint(Color::white(), vv::BlendMode::Additive);
    // The strike's glow where it lands: it falls and collides with the ground's layers.
    vv::GameObject& strike = engine.templates().createObject("Strike", &o);
    auto& glow = strike.addComponent<vv::ParticleSystem>();
    glow.main.startLifetime = 0.3f;
    glow.main.startSpeed = 0;
    glow.main.gravityModifier = 6;
    glow.main.startSize = vv::ParticleValue(0.6f, 1.4f);
    glow.main.startColor = Color{0.8f, 0.85f, 1, 0.5f};
    glow.main.simulationSpace = vv::ParticleSpace::World;
    glow.emission.rateOverTime = 0.35f;
    glow.shape.type = vv::ParticleShapeType::Edge;
    glow.shape.radius = 8;
    glow.material = paint(Color::white(), vv::BlendMode::Additive);
    return o;
}

} // namespace velvane::content::scenery
