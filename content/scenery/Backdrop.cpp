/*
 * Assembles a layered 2D scene before an orthographic camera: a sky coloured by the clock, stars,
 * a moon, three strips of hills and the weather. buildBackdrop creates the sky first, because the
 * moon, the hill tint and the weather all refer to it. Each strip of hills adds its materials to
 * one list, which a single DayTint then colours together. The weather comes last, and its overcast
 * colour is handed to that tint as well.
 */
#include "content/scenery/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/DayTint.h"
#include "scenery/GenerateBackground.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"
#include "scenery/WeatherLight.h"
#include "scenery/WeatherSpawner.h"
#include "content/scenery/Moon.h"
#include "content/scenery/Weathers.h"
#include "content/scenery/WeatherSounds.h"

namespace velvane::content::scenery {
namespace {

using velvane::scenery::DayTint;
using velvane::scenery::DistinctTimeShade;
using velvane::scenery::GenerateBackground;
using velvane::scenery::TimeandSky;
using vv::Color;
using vv::Gradient;

// Back to front: sky, stars, far to near hills (each outline one below its strip).
constexpr int kSkyOrder = -100;
// The steps of ten leave free orders between the layers; the moon uses one of them, -89.
constexpr int kStarsOrder = -90;
constexpr int kHillsOrder[] = {-80, -70, -60};

// The casts wrap values outside 0 to 255: 256 would become 0.
Color rgb(int r, int g, int b) { return Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }

DistinctTimeShade shade(int hour, int minute, std::vector<vv::GradientColorKey> keys) {
    return {hour, minute, Gradient(std::move(keys), {})};
}

// Night, the grey before dawn, a warm dawn, the clear day, the low afternoon sun, a red dusk
// and the deep blue of the evening.
std::vector<DistinctTimeShade> shades() {
    return {
        shade(0, 0, {{rgb(14, 20, 44), 0}, {rgb(4, 6, 18), 1}}),
        shade(4, 45, {{rgb(38, 36, 70), 0}, {rgb(10, 14, 38), 1}}),
        shade(6, 30, {{rgb(250, 160, 100), 0}, {rgb(214, 150, 160), 0.3f}, {rgb(92, 112, 178), 1}}),
        shade(9, 0, {{rgb(186, 218, 240), 0}, {rgb(84, 146, 226), 1}}),
        shade(12, 0, {{rgb(196, 228, 252), 0}, {rgb(56, 120, 224), 1}}),
        shade(17, 0, {{rgb(240, 212, 160), 0}, {rgb(84, 132, 210), 1}}),
        shade(19, 0, {{rgb(252, 120, 64), 0}, {rgb(170, 80, 110), 0.35f}, {rgb(40, 34, 92), 1}}),
        shade(20, 45, {{rgb(34, 30, 72), 0}, {rgb(8, 8, 28), 1}}),
    };
}

// How bright the hills are over the day (0 midnight, 0.5 noon): moonlit blue at night, warm
// at dawn and dusk.
Gradient hillDaylight() {
    // The key positions are fractions of 24 hours. The warm keys at 0.27 and 0.79 fall at about
    // 6:29 and 18:58, close to the 6:30 and 19:00 shades of the sky; full white lasts from about
    // 8:38 to 16:48.
    return Gradient({{rgb(66, 76, 116), 0},
                     {rgb(70, 80, 120), 0.19f},
                     {rgb(214, 170, 160), 0.27f},
                     {Color::white(), 0.36f},
                     {Color::white(), 0.70f},
                     {rgb(226, 160, 140), 0.79f},
                     {rgb(70, 80, 120), 0.87f},
                     {rgb(66, 76, 116), 1}},
                    {});
}

// Searches the engine's templates by name first, so another backdrop on the same engine reuses
// this one and adds no second "Stars".
vv::GameObject& starsTemplate(vv::Engine& engine) {
    for (vv::GameObject* existing : engine.templates().rootObjects())
        if (existing->name() == "Stars") return *existing;
    vv::GameObject& o = engine.templates().createObject("Stars");
    auto& p = o.addComponent<vv::ParticleSystem>();
    p.main.loop = true;
    p.main.prewarm = true;
    p.main.durationSeconds = 8;
    p.main.startLifetime = vv::ParticleValue(5, 9);
    p.main.startSpeed = 0;
    p.main.startSize = vv::ParticleValue(0.03f, 0.09f);
    p.main.startColor = vv::ParticleColor(Color::white(), rgb(200, 214, 255));
    // Room to spare: 60 stars a second, each living at most 9 seconds, make about 540 at once.
    p.main.maxParticles = 600;
    p.emission.rateOverTime = 60;
    p.shape.type = vv::ParticleShapeType::Box;
    // Twinkling: each star brightens and dims twice over its life.
    p.colorOverLifetime.enabled = true;
    // Alpha is 0 at both ends, so stars fade in and out of the sky without a pop.
    p.colorOverLifetime.color = vv::ParticleColor::gradient(
        Gradient({{Color::white(), 0}}, {{0, 0}, {1, 0.15f}, {0.45f, 0.4f}, {1, 0.6f}, {0.5f, 0.8f}, {0, 1}}));
    auto glow = vv::Material::create(Color::white(), vv::MaterialShader::Unlit);
    glow->transparent = true;
    glow->blend = vv::BlendMode::Additive;
    p.material = glow;
    return o;
}

TimeandSky& sky(vv::Scene& scene, vv::Camera& camera) {
    vv::GameObject& o = scene.createObject("Sky");
    auto& s = o.addComponent<TimeandSky>();
    const vv::DateTime now = vv::clock::now();
    // The time of day in hours with a fraction: 18:30:00 becomes 18.5.
    s.currentTime = static_cast<float>(now.hour + now.minute / 60.0 + now.second / 3600.0);
    s.timeRate = 1;
    s.spawnBackground = true;
    s.myRes = velvane::scenery::SkyResolution::Res256;
    s.backgroundOrderInLayer = kSkyOrder;
    s.backgroundShades = shades();
    s.myCamera = camera;
    s.spawnStars = true;
    s.myStars.starsTemplate = starsTemplate(scene.engine());
    s.myStars.starsOrderInLayer = kStarsOrder;
    // The start is later than the finish because the night runs over midnight.
    s.myStars.starHourStart = 22;
    s.myStars.starHourFinish = 5;
    s.myStars.starFadeInAndOutInMinutes = 30;
    s.myStars.parallaxScale = 0.95f;
    return s;
}

// The moon of tonight in its true phase, high in the sky at night, gone by day.
void moon(vv::Scene& scene, vv::Camera& camera, TimeandSky& sky) {
    constexpr int kPixels = 96;
    const auto picture = moonPicture(kPixels);
    // As a child of the camera the moon keeps its place on screen while the hills scroll past.
    vv::GameObject& o = scene.createObject("Moon", &camera.gameObject());
    const float halfHeight = camera.orthographicSize;
    // The offsets scale with the view: an orthographicSize of 5 puts the moon 4.5 metres right of
    // the centre and 2.75 above it. At z 9.5 it lies behind the far hills, which stand 8 metres
    // from the camera.
    o.transform().setLocalPosition({halfHeight * 0.9f, halfHeight * 0.55f, 9.5f});
    auto& r = o.addComponent<vv::SpriteRenderer>();
    // The last argument is pixels per metre. With a half height of 5 it is 96 / 0.8 = 120, so the
    // moon is 0.8 metres wide, 8% of the view's height, and stays so if kPixels changes.
    r.sprite = vv::Sprite::create(picture, {0, 0, kPixels, kPixels}, {0.5f, 0.5f}, kPixels / (halfHeight * 0.16f));
    r.sortingOrder = kStarsOrder + 1;
    r.material = vv::Material::create(Color::white(), vv::MaterialShader::Unlit);
    r.material->transparent = true;
    // Shown with the stars: from about 22:00 to 05:00.
    auto& tint = o.addComponent<DayTint>();
    tint.sky = sky;
    // Only alpha changes. It falls from 1 to 0 between about 4:55 and 5:17 and rises again between
    // about 21:50 and 22:19.
    tint.tint = Gradient({{Color::white(), 0}}, {{1, 0}, {1, 0.205f}, {0, 0.22f}, {0, 0.91f}, {1, 0.93f}, {1, 1}});
    tint.materials = {r.material};
}

// The shape, place and colours of one strip of hills, read by hills().
struct Layer {
    const char* name;
    float baseBelowView; // metres from the view's bottom edge down to the strip's bottom
    float depth;         // metres in front of the sky
    float xScale, yScale, noiseAmount, bumpiness, bumpSize, parallaxAmount;
    Color low, high;     // by height, bottom to crest
};

// Far, middle, near: the same order as kHillsOrder and Backdrop::hills, since buildBackdrop uses
// one index for all three.
const Layer kLayers[] = {
    {"Far Hills", 0.4f, 2, 0.5f, 3.5f, 0.07f, 0.35f, 0.35f, 0.85f, rgb(112, 136, 160), rgb(160, 178, 198)},
    {"Middle Hills", 1.6f, 3, 0.625f, 3, 0.1f, 0.5f, 0.3f, 0.6f, rgb(66, 104, 92), rgb(108, 146, 104)},
    {"Near Hills", 2.6f, 4, 0.8f, 2.5f, 0.12f, 0.6f, 0.25f, 0.3f, rgb(36, 74, 42), rgb(78, 130, 60)},
};

// Builds one strip and appends its materials to tinted for the caller to colour. catchRain counts
// only together with front, so the farther strips get no collider.
GenerateBackground& hills(vv::Scene& scene, vv::Camera& camera, const Layer& l, int order, bool front,
                          bool catchRain, std::vector<std::shared_ptr<vv::Material>>& tinted) {
    const vv::Vector3 eye = camera.transform().position();
    const float halfHeight = camera.orthographicSize;
    // A view taller than it is wide counts as square here, so its strip is not cut too short.
    const float halfWidth = halfHeight * std::max(camera.aspect(), 1.0f);
    // Three copies side by side cover a wide view with room to move.
    const float width = std::max(40.0f, 5 * halfWidth);
    vv::GameObject& o = scene.createObject(l.name);
    o.addComponent<vv::MeshFilter>();
    auto paint = vv::Material::create(Color::white(), vv::MaterialShader::Unlit);
    paint->transparent = true; // in the queue with the sky, drawn after it by order
    o.addComponent<vv::MeshRenderer>().setSharedMaterial(paint);
    tinted.push_back(paint);
    auto& g = o.addComponent<GenerateBackground>();
    g.xScale = l.xScale;
    // Rounded up so the cells cover at least the width. For the far hills with a half height of 5
    // and a square view, the width is 40 and 40 / 0.5 gives 80 cells.
    g.xSize = static_cast<int>(std::ceil(width / l.xScale));
    g.ySize = 3;
    g.yScale = l.yScale;
    g.noiseAmount = l.noiseAmount;
    g.bumpiness = l.bumpiness;
    g.bumpSize = l.bumpSize;
    g.loop = true;
    // Whole-number division: 80 cells give 13.
    g.degreesOfLoopSmooth = g.xSize / 6;
    g.randomiseCurve = true;
    g.parallaxAmount = l.parallaxAmount;
    g.orderInLayer = order;
    g.colourGradient = true;
    g.myGrad = Gradient({{l.low, 0}, {l.high, 1}}, {});
    g.myCamera = camera;
    // The layer that the lightning and the drops collide with, and the one a separate backdrop
    // camera draws.
    o.setLayer(kBackdropLayer);
    if (front && catchRain) o.addComponent<vv::MeshCollider>();
    if (front) {
        g.drawLine = true;
        g.lineWidth = 0.06f;
        g.lineColor = rgb(22, 40, 20);
        g.lineMaterial = vv::Material::create(Color::white(), vv::MaterialShader::Unlit);
        g.lineMaterial->transparent = true;
        // The outline has a material of its own, so it must join the list too or it would miss the
        // tint the hills get by day and night.
        tinted.push_back(g.lineMaterial);
    }
    // Taken from the rounded cell count and not from width, so the centring below fits the real
    // strip.
    const float strip = g.xScale * static_cast<float>(g.xSize);
    // The strip extends right and up from its origin, hence the shift left by half its length.
    // With a half height of 5, the near hills start 7.6 metres below the camera's centre and 6
    // metres in front of it.
    o.transform().setPosition({eye.x - strip / 2, eye.y - halfHeight - l.baseBelowView, eye.z + 10 - l.depth});
    return g;
}

// Sets up the controller, its spawner, its sounds and its light on the sky, and writes the name of
// the weather really used into shown.
velvane::scenery::WeatherController& weather(vv::Scene& scene, TimeandSky& sky, vv::Camera& camera, std::string& shown) {
    vv::GameObject& o = scene.createObject("Weather");
    auto& w = o.addComponent<velvane::scenery::WeatherController>();
    w.timeAndSkyScript = sky;
    w.myCamera = camera;
    w.myLightening.myLighteningTemplate = lightningTemplate(scene.engine());
    w.myLightening.lighteningOrderInLayer = -45;
    // A bit mask, not a layer number: only the bit of kBackdropLayer is set.
    w.myLightening.lighteningCollisionLayers = 1 << kBackdropLayer;
    const std::string name = backdropWeather();
    std::optional<Weather> chosen = weatherNamed(name);
    if (!chosen) {
        vv::log::warning("Backdrop: no weather named '" + name + "', so the sky is clear");
        // weatherNamed knows "clear", so chosen holds a value from here on.
        chosen = weatherNamed("clear");
    }
    shown = chosen->name;
    // Moves out the effects alone; the wind, lightning, volume and overcast values are still read
    // from chosen below.
    w.weatherParticleEffects = std::move(chosen->effects);
    w.ChangeWind(chosen->windOn, chosen->wind.x, chosen->wind.y, false);
    w.ChangeLightening(chosen->lightningOn, chosen->lightningFrequency, false);
    o.addComponent<velvane::scenery::WeatherSpawner>().controller = w;
    auto& sounds = o.addComponent<WeatherSounds>();
    sounds.weather = w;
    sounds.rainVolume = chosen->rainVolume;
    // Rain greys the sky; a bolt lights it up.
    auto& light = sky.gameObject().addComponent<velvane::scenery::WeatherLight>();
    light.sky = sky;
    light.weather = w;
    light.overcast = chosen->overcast;
    light.flash = {1.5f, 1.5f, 1.6f, 1};
    return w;
}

} // namespace

// Without a camera it returns a Backdrop whose pointers are all null, so callers must check them.
// Otherwise they point to components in the scene and are good only as long as those objects live.
Backdrop buildBackdrop(vv::Scene& scene, vv::Camera* camera, bool hillsCatchRain) {
    Backdrop backdrop;
    if (!camera) camera = vv::Camera::main();
    if (!camera) {
        vv::log::warning("Backdrop: no camera to hang the sky before, so there is no backdrop");
        return backdrop;
    }
    backdrop.sky = &sky(scene, *camera);
    moon(scene, *camera, *backdrop.sky);
    std::vector<std::shared_ptr<vv::Material>> tinted;
    // Index 2 is the near strip, the only one built as front.
    for (int i = 0; i < 3; ++i) backdrop.hills[static_cast<size_t>(i)] = &hills(scene, *camera, kLayers[i], kHillsOrder[i], i == 2,
                                                            hillsCatchRain, tinted);
    auto& tint = backdrop.sky->gameObject().addComponent<DayTint>();
    tint.sky = backdrop.sky;
    tint.tint = hillDaylight();
    // The list is moved away here, so this must come after the loop that fills it.
    tint.materials = std::move(tinted);
    backdrop.weather = &weather(scene, *backdrop.sky, *camera, backdrop.weatherName);
    // weather() passes back only the name, so the overcast colour is looked up again by that name.
    if (const auto chosen = weatherNamed(backdrop.weatherName)) tint.overcast = chosen->overcast;
    return backdrop;
}

} // namespace velvane::content::scenery
