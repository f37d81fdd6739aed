#include "content/scenes/RideScene.h"
#include "content/scenes/ResultShare.h"

#include <array>
#include <memory>

#include "content/EconomyValues.h"
#include "content/cart/RideSounds.h"
#include "content/cart/Skins.h"
#include "content/scenes/AdvertScreens.h"
#include "content/scenery/Moon.h"
#include "content/scenes/RideGhost.h"
#include "content/scenes/ShowMe.h"
#include "content/scenes/SettingsPanel.h"
#include "economy/SoundSettings.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/CameraFollow.h"
#include "ride/Collector.h"
#include "ride/DestroyAfter.h"
#include "ride/DravoController.h"
#include "ride/LooseScreenshot.h"
#include "ride/SceneTransition.h"
#include "ride/SessionManager.h"
#include "ride/SetGraphicSettings.h"
#include "ride/UI_controller.h"
#include "scenery/SkyLight.h"
#include "scenery/TimeSkybox.h"

namespace velvane::content::scenes {
namespace {

using ride::CameraFollow;
using ride::Collector;
using ride::DestroyAfter;
using ride::DravoController;
using ride::LooseScreenshot;
using ride::SessionManager;
using ride::UI_controller;
using vv::Color;
using vv::GameObject;
using vv::Vector3;

GameObject& shape(vv::Scene& scene, GameObject& parent, const char* name, std::shared_ptr<vv::Mesh> mesh, Vector3 at,
                  Vector3 size, std::shared_ptr<vv::Material> paint) {
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    o.addComponent<vv::MeshFilter>().mesh = std::move(mesh);
    auto& r = o.addComponent<vv::MeshRenderer>();
    r.setSharedMaterial(std::move(paint));
    r.castShadows = false;
    return o;
}

// The light a sky gives when shown: ambient sky, equator and ground, and the key light's look.
void skyLight(GameObject& o, const std::array<Color, 3>& ambient, vv::Light& key, Color keyColor, float intensity,
              float shadowStrength) {
    auto& l = o.addComponent<velvane::scenery::SkyLight>();
    l.ambientSky = ambient[0];
    l.ambientEquator = ambient[1];
    l.ambientGround = ambient[2];
    l.keyLight = key;
    l.keyColor = keyColor;
    l.keyIntensity = intensity;
    l.keyShadowStrength = shadowStrength;
}

// Day or night by the local clock at the start: "TimeSkybox" shows its child "Clouds" (puffs,
// the warm sun) by day and "Stars" (the moon, a cool moonlight) by night; each sets the
// ambient light and the key light "Sun" when shown, dim enough at night to feel like night
// and bright enough to read the track.
vv::Light& sky(vv::Scene& scene) {
    vv::RenderSettings::reset();
    vv::RenderSettings::skybox = vv::SkyboxMaterial::day();
    GameObject& sun = scene.createObject("Sun");
    // From above, behind the camera and a little from the left: the cart's camera side is lit
    // and its shadow falls on the road behind it.
    sun.transform().setEulerAngles({48, 200, 0});
    auto& light = sun.addComponent<vv::Light>();
    light.shadows = vv::LightShadows::Soft;

    GameObject& root = scene.createObject("TimeSkybox");
    auto& choice = root.addComponent<velvane::scenery::TimeSkybox>();
    choice.SkyboxDay = vv::SkyboxMaterial::day();
    choice.SkyboxNight = vv::SkyboxMaterial::night();

    GameObject& clouds = scene.createObject("Clouds", &root);
    clouds.setActive(false); // shown by the choice, which applies its light
    skyLight(clouds, {{{0.55f, 0.62f, 0.75f, 1}, {0.45f, 0.48f, 0.52f, 1}, {0.3f, 0.28f, 0.25f, 1}}}, light,
             {1, 0.97f, 0.9f, 1}, 1.05f, 0.75f);
    const auto puff = vv::primitives::sphere();
    const auto white = vv::Material::create({0.97f, 0.98f, 1, 1}, vv::MaterialShader::Unlit);
    for (int i = 0; i < 7; ++i) {
        const float x = 60.0f - static_cast<float>(i) * 140.0f;
        const float y = 90.0f + static_cast<float>((i * 29) % 4) * 12.0f;
        for (int part = 0; part < 3; ++part)
            shape(scene, clouds, "Puff", puff, {x + static_cast<float>(part - 1) * 16, y + (part == 1 ? 5.0f : 0.0f), -420},
                  {34, part == 1 ? 20.0f : 14.0f, 10}, white);
    }

    GameObject& stars = scene.createObject("Stars", &root);
    stars.setActive(false);
    skyLight(stars, {{{0.20f, 0.24f, 0.36f, 1}, {0.15f, 0.17f, 0.24f, 1}, {0.08f, 0.08f, 0.10f, 1}}}, light,
             {0.62f, 0.72f, 1, 1}, 0.5f, 0.5f);
    // Tonight's moon in its phase, on a disc that faces the ride's camera.
    auto face = vv::Material::create(Color::white(), vv::MaterialShader::Unlit);
    face->mainTexture = content::scenery::moonPicture(128);
    face->transparent = true;
    GameObject& moon = shape(scene, stars, "Moon", vv::primitives::quad(), {-120, 110, -450}, {26, 26, 1}, face);
    moon.transform().setLocalEulerAngles({0, 180, 0});

    choice.clouds = {clouds};
    choice.stars = {stars};
    return light;
}

// Far below and behind the roads: a valley floor and rows of hills (drawn only) that give the
// ride a sense of height and of speed.
void scenery(vv::Scene& scene) {
    GameObject& root = scene.createObject("Scenery");
    // Solid, so what falls off a road lands on it rather than falling for ever.
    shape(scene, root, "Valley", vv::primitives::cube(), {-400, -62, -150}, {2400, 2, 600},
          vv::Material::create(Color::fromBytes(92, 150, 80)))
        .addComponent<vv::BoxCollider>();
    // The hills share one mesh and three paints.
    const auto hill = vv::primitives::sphere();
    const std::shared_ptr<vv::Material> hills[] = {vv::Material::create(Color::fromBytes(110, 160, 95)),
                                                   vv::Material::create(Color::fromBytes(95, 140, 90)),
                                                   vv::Material::create(Color::fromBytes(130, 170, 110))};
    for (int i = 0; i < 24; ++i) {
        const float x = 120.0f - static_cast<float>(i) * 60.0f;
        const float far = i % 2 == 0 ? -170.0f : -240.0f;
        const float height = 50.0f + static_cast<float>((i * 37) % 5) * 14.0f;
        shape(scene, root, "Hill", hill, {x, -62, far}, {110, height * 2, 80}, hills[i % 3]);
    }
}

GameObject& effectTemplate(vv::Engine& engine, const char* name, Color color) {
    for (GameObject* existing : engine.templates().rootObjects())
        if (existing->name() == name) return *existing;
    GameObject& o = engine.templates().createObject(name);
    auto& p = o.addComponent<vv::ParticleSystem>();
    p.main.durationSeconds = 0.2f;
    p.main.loop = false;
    p.main.startLifetime = vv::ParticleValue(0.4f, 0.8f);
    p.main.startSpeed = vv::ParticleValue(2, 5);
    p.main.startSize = vv::ParticleValue(0.12f, 0.25f);
    p.main.startColor = vv::ParticleColor(color, Color::white());
    p.main.gravityModifier = 0.4f;
    p.main.simulationSpace = vv::ParticleSpace::World;
    p.emission.rateOverTime = 0;
    p.emission.bursts.push_back(vv::ParticleBurst{0, 30, 1, 0.01f, 1});
    p.shape.type = vv::ParticleShapeType::Sphere;
    p.shape.radius = 0.3f;
    auto glow = vv::Material::create(color, vv::MaterialShader::Unlit);
    glow->transparent = true;
    glow->blend = vv::BlendMode::Additive;
    p.material = glow;
    o.addComponent<DestroyAfter>().seconds = 1.5f;
    return o;
}

Collector& collector(vv::Scene& scene, const content::cart::RideSounds& sounds) {
    GameObject& o = scene.createObject("Collector");
    auto& c = o.addComponent<Collector>();
    c.CoinClip = sounds.coin;
    c.PowerClip = sounds.power;
    c.CoinEffects = &effectTemplate(scene.engine(), "CoinEffect", Color::fromBytes(255, 210, 60));
    c.PowerEffects = &effectTemplate(scene.engine(), "PowerEffect", Color::fromBytes(80, 230, 255));
    c.aus = &o.addComponent<vv::AudioSource>();
    c.aus->playOnAwake = false;
    return c;
}

CameraFollow& camera(vv::Scene& scene, const RideTuning& tuning, GameObject& cart) {
    // The preview clip animates the camera's local position: its rig stays at the origin.
    GameObject& rig = scene.createObject("CameraRig");
    GameObject& o = scene.createObject("RideCamera", &rig);
    o.setTag("MainCamera");
    o.transform().setPositionAndRotation(tuning.cartStart + tuning.cameraOffset,
                                         vv::Quaternion::euler(tuning.cameraPitch, 180, 0));
    auto& cam = o.addComponent<vv::Camera>();
    cam.fieldOfView = 50;
    cam.farClipPlane = 1500;
    o.addComponent<vv::Animation>().playAutomatically = false;
    auto& follow = o.addComponent<CameraFollow>();
    follow.target = &cart;
    follow.smooth = tuning.cameraSmooth;
    follow.horizontal_offset = tuning.cameraLead;
    return follow;
}

// The settings panel, opened from the pause popup, and the quality applied at the start.
void settings(vv::Scene& scene, RideHud& ui, vv::Light& sun, Collector& pickups) {
    buildSettings(scene, *ui.canvas, SettingsPlace::Ride);
    ui.settings->onClick.addListener([] {
        if (economy::SoundSettings::instance) economy::SoundSettings::instance->OpenSettings();
    });
    auto& quality = scene.createObject("GraphicSettings").addComponent<ride::SetGraphicSettings>();
    quality.dirLight = &sun;
    quality.collector = &pickups;
}

// Menu fades to the level menu (the ride again in a scene set without one).
void menuButton(vv::Button& menu, const std::string& target) {
    auto& transition = menu.gameObject().addComponent<ride::SceneTransition>();
    transition.scene = target;
    menu.onClick.bind(transition, &ride::SceneTransition::PerformTransition);
}

// Pause, resume, next level, retry and menu.
// A community level or a test ride takes no heart and computes no score: the hearts counter
// would read 0 and the win popup a score of 0 beside a blank style bonus.
void hideUnusedReadouts(const RideHud& ui) {
    ui.hearts->gameObject().parent()->setActive(false);
    for (const char* row : {"ScoreLabel", "Score", "StyleLabel", "Style"})
        if (GameObject* shown = ui.win->gameObject().find(row)) shown->setActive(false);
}

void wireButtons(RideScene& ride, const RideSceneOptions& options, bool popups) {
    const std::string& sceneName = options.sceneName;
    vv::Ref<UI_controller> hud(ride.hudController);
    vv::Ref<vv::Popup> paused(ride.hud.paused);
    auto retry = [hud, sceneName] {
        if (hud) hud->LoadLevel(sceneName);
    };
    ride.hud.pause->onClick.addListener([hud, paused] {
        if (hud) hud->ButtonPause(true);
        if (paused) paused->open();
    });
    ride.hud.resume->onClick.addListener([hud, paused] {
        if (paused) paused->close();
        if (hud) hud->ButtonPause(false);
    });
    ride.hud.showRoad->onClick.bind(*ride.camera, &CameraFollow::ShowRoadButton);
    if (!popups) return;
    // A community win has no next level (it would give back a heart never taken).
    if (options.communityRide) {
        ride.hud.nextLevel->gameObject().setActive(false);
        // Retry and Menu close up to the middle of the popup.
        for (vv::Button* button : {ride.hud.retryWin, ride.hud.menuWin})
            if (auto* rect = button->gameObject().getComponent<vv::RectTransform>()) rect->anchoredPosition.x += 100;
    } else
        ride.hud.nextLevel->onClick.bind(*ride.session, &SessionManager::NextLevel);
    ride.hud.retryWin->onClick.addListener(retry);
    ride.hud.retryLoose->onClick.addListener(retry);
    const std::string menu = !options.menuScene.empty()                   ? options.menuScene
                             : ride.session->engine().hasScene("Levels") ? "Levels"
                                                                         : sceneName;
    for (vv::Button* button : {ride.hud.menuWin, ride.hud.menuLoose, ride.hud.menuPause}) menuButton(*button, menu);
}

} // namespace

RideScene buildRideScene(vv::Scene& scene, const std::vector<GameObject*>& roads, const RideSceneOptions& options) {
    const RideTuning& tuning = options.tuning;
    const auto sounds = content::cart::RideSounds::load(options.soundsFolder);
    RideScene ride;
    vv::Light& sun = sky(scene);
    scenery(scene);

    content::cart::CartSettings cartSettings;
    cartSettings.position = tuning.cartStart;
    cartSettings.staminaCoef = tuning.staminaCoef;
    cartSettings.isDebug = options.builderTestRide;
    ride.cart = content::cart::buildCart(scene, cartSettings, sounds);
    ride.camera = &camera(scene, tuning, *ride.cart.root);
    ride.hud = buildRideHud(scene);
    RideHud& ui = ride.hud;

    GameObject& sm = scene.createObject("SessionManager");
    sm.setTag("sm");
    SessionManager& session = sm.addComponent<SessionManager>();
    ride.session = &session;
    session.BuildingLevel = options.builderTestRide || options.communityRide;
    session.CustomLevels = options.communityRide;
    if (session.BuildingLevel) hideUnusedReadouts(ui);
    session.Ben = ride.cart.ben;
    session.Dravo = ride.cart.root;
    session.Offset = content::cart::kRiderOffset;
    session.max_score = tuning.maxScoreStart;
    session.min_score = tuning.minScoreStart;
    session.UI_canvas = ui.hud;
    session.popup_win = &ui.win->gameObject();
    session.popup_loose = &ui.loose->gameObject();
    for (GameObject* star : ui.stars) session.p_Stars.emplace_back(star);
    session.ScoreWin = ui.score;
    session.LevelNumWin = ui.levelLine;
    session.LevelNumLoose = ui.looseLevelLine;
    session.TextStyle = ui.style;
    session.PickCoinsText = ui.pickup;
    for (GameObject* road : roads) session.Roads.emplace_back(road);

    UI_controller& hud = sm.addComponent<UI_controller>();
    ride.hudController = &hud;
    hud.levelBuilder = options.builderTestRide;
    hud.distance_slider = ui.distance;
    hud.speed_text = ui.speed;
    hud.coins_text = ui.coins;
    hud.hearts_text = ui.hearts;
    hud.level_label = ui.level;
    // A shared level or a test ride is no road of ours: the HUD and the popups name the ride, not
    // "Level 1"; a community win names the author in its own line.
    if (session.BuildingLevel) {
        const char* name = options.communityRide ? "hud.community_level" : "builder.test_ride";
        hud.level_label = nullptr;
        vv::localize(*ui.level, name);
        vv::localize(*ui.looseLevelLine, name);
        if (!options.communityRide) {
            session.LevelNumWin = nullptr;
            vv::localize(*ui.levelLine, name);
        }
    }
    hud.dravo = ride.cart.root;
    sm.addComponent<LooseScreenshot>().img = ui.screenshot;
    content::cart::wearSkins(sm, ride.cart.look, content::cart::makeSkins());

    DravoController& controller = *ride.cart.controller;
    controller.stamina_slider = ui.stamina;
    controller.power_text = ui.power;
    controller.Stabilizer_text = ui.stabilizer;
    controller.sm = &session;
    controller.Arrows = ui.slowMotion;

    buildRideAdverts(ui, session, economyValues());
    ride.collector = &collector(scene, sounds);
    settings(scene, ui, sun, *ride.collector);
    addRideGhost(scene, ride);
    addShowMeRide(ride.session->gameObject());
    wireButtons(ride, options, !options.builderTestRide);
    // A built-in win only: a community or test ride completes no level of ours.
    if (!options.builderTestRide && !options.communityRide) addResultShare(ride.hud);
    return ride;
}

} // namespace velvane::content::scenes
