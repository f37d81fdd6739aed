/*
 * Builds a small showcase of the platform: a lit world with a track ribbon, a crate and sparks,
 * and a panel with one of each basic control. buildWorld and buildPanel share no variables; they
 * meet only in the tag "Sun", by which the shadow toggle finds the light. The panel's controls act
 * through listeners that keep what they need after the builder returns: handles to the texts and
 * the sound, and a shared click counter.
 */
#include "content/scenes/DemoScene.h"

#include <cmath>

#include "content/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace velvane::content {
namespace {

// A ribbon of track rising and falling, made from a profile the way the track modules are.
std::shared_ptr<vv::Mesh> waveMesh() {
    std::vector<vv::Vector3> vertices;
    std::vector<vv::Color> colors;
    std::vector<int> triangles;
    // 48 steps need 49 cross-sections of two vertices each: 98 vertices and 96 triangles.
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        // Runs from -6 to 6 in steps of 0.25; i = 24 gives x = 0 and, below, y = 0.6. The sine
        // keeps the height between 0.1 and 1.1, so the ribbon stays above the ground.
        const float x = -6.0f + 12.0f * static_cast<float>(i) / kSteps;
        const float y = 0.6f + 0.5f * std::sin(x * 1.1f);
        const vv::Color c = vv::lerp(vv::Color{0.85f, 0.45f, 0.2f, 1}, vv::Color{0.95f, 0.8f, 0.3f, 1},
                                     static_cast<float>(i) / kSteps);
        vertices.push_back({x, y, -1.2f});
        vertices.push_back({x, y, 1.2f});
        colors.push_back(c);
        colors.push_back(c);
        // The first cross-section has none before it to join to.
        if (i > 0) {
            // For i = 1 these are 0, 1, 2 and 3, giving the triangles (0, 1, 2) and (1, 3, 2).
            // They share the edge 1-2 and wind the same way, so the normals of both point to the
            // same side.
            const int a = 2 * (i - 1), b = a + 1, c2 = a + 2, d = a + 3;
            triangles.insert(triangles.end(), {a, b, c2, b, d, c2});
        }
    }
    auto mesh = vv::Mesh::create("wave");
    mesh->setVertices(std::move(vertices));
    mesh->setColors(std::move(colors));
    mesh->setTriangles(std::move(triangles));
    // Comes after the vertices and triangles are set, as the normals are worked out from them.
    mesh->recalculateNormals();
    return mesh;
}

void buildWorld(vv::Scene& scene) {
    // The sky is a static setting, not part of this scene's objects.
    vv::RenderSettings::skybox = vv::SkyboxMaterial::day();
    vv::GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 4, -10});
    camera.transform().lookAt({0, 0.8f, 0});
    camera.addComponent<vv::Camera>();

    vv::GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({45, 30, 0});
    sun.addComponent<vv::Light>().shadows = vv::LightShadows::Soft;
    // The panel's shadow toggle looks the light up by this tag.
    sun.setTag("Sun");

    vv::GameObject& ground = vv::createPrimitive(vv::PrimitiveType::Plane, "Ground");
    ground.transform().setLocalScale({2, 1, 2});
    ground.getComponent<vv::MeshRenderer>()->setSharedMaterial(vv::Material::create({0.45f, 0.7f, 0.35f, 1}));

    vv::GameObject& wave = scene.createObject("Wave");
    wave.addComponent<vv::MeshFilter>().mesh = waveMesh();
    auto waveMaterial = vv::Material::create();
    // The ribbon is a single sheet without thickness, so with one-sided drawing it would vanish
    // when seen from its back.
    waveMaterial->doubleSided = true;
    wave.addComponent<vv::MeshRenderer>().setSharedMaterial(waveMaterial);

    vv::GameObject& crate = vv::createPrimitive(vv::PrimitiveType::Cube, "Crate");
    crate.transform().setPosition({2.5f, 0.5f, 1.8f});
    crate.getComponent<vv::MeshRenderer>()->setSharedMaterial(vv::Material::create({0.3f, 0.5f, 0.9f, 1}));

    vv::GameObject& sparks = scene.createObject("Sparks");
    sparks.transform().setPosition({-2.5f, 1.5f, 0});
    // A pitch of -90 turns the object's forward axis straight up.
    sparks.transform().setEulerAngles({-90, 0, 0});
    auto& particles = sparks.addComponent<vv::ParticleSystem>();
    particles.main.startLifetime = vv::ParticleValue(0.8f, 1.6f);
    particles.main.startSpeed = vv::ParticleValue(2.0f, 4.0f);
    particles.main.startSize = vv::ParticleValue(0.08f, 0.2f);
    particles.main.startColor = vv::ParticleColor(vv::Color{1, 0.9f, 0.3f, 1}, vv::Color{1, 0.4f, 0.1f, 1});
    particles.main.gravityModifier = 0.5f;
    particles.main.simulationSpace = vv::ParticleSpace::World;
    particles.main.prewarm = true;
    // At 60 a second with lifetimes from 0.8 to 1.6 seconds, between 48 and 96 sparks are alive at
    // a time, about 72 on average.
    particles.emission.rateOverTime = 60;
    auto glow = vv::Material::create(vv::Color::yellow(), vv::MaterialShader::Unlit);
    glow->blend = vv::BlendMode::Additive;
    glow->transparent = true;
    particles.material = glow;
}

void buildPanel(vv::Scene& scene) {
    vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    vv::GameObject& panel =
        vv::ui::makeImage(canvas, "Panel", {0.08f, 0.1f, 0.16f, 0.8f}, {{380, 400}, {-40, 0}, {1, 0.5f}}).gameObject();
    vv::ui::makeText(panel, "Title", "Velvane — presentation demo", {{360, 40}, {0, 165}});
    vv::ui::makeText(panel, "Russian", "Привет! Поехали кататься.", {{360, 36}, {0, 125}});
    vv::Text& status = vv::ui::makeText(panel, "Status", "Clicks: 0", {{360, 30}, {0, 85}});

    auto& click = panel.addComponent<vv::AudioSource>();
    click.playOnAwake = false;
    click.clip = vv::AudioClip::load(assetPath("sounds/click.wav").string());
    vv::Ref<vv::AudioSource> sound(click);
    vv::Ref<vv::Text> statusText(status);
    // The counter has to outlive this function, and a plain int captured by value would be const
    // inside the listener; the shared pointer solves both.
    auto clicks = std::make_shared<int>(0);
    vv::ui::makeButton(panel, "Button", "Play a sound", {{240, 48}, {0, 35}}, [sound, statusText, clicks] {
        if (sound) sound->play();
        if (statusText) statusText->text = "Clicks: " + std::to_string(++*clicks);
    });
    vv::Slider& slider = vv::ui::makeSlider(panel, "Slider", 0, 100, 40, {{300, 28}, {0, -20}});
    // The listener below runs on changes, so this first text repeats the slider's starting value
    // by hand; change one and the other must follow.
    vv::Text& sliderValue = vv::ui::makeText(panel, "SliderValue", "Volume 40", {{300, 28}, {0, -50}});
    vv::Ref<vv::Text> sliderText(sliderValue);
    // The cast cuts off the fraction, so 59.9 shows as 59.
    slider.onValueChanged.addListener([sliderText](float v) {
        if (sliderText) sliderText->text = "Volume " + std::to_string(static_cast<int>(v));
    });
    // Starts switched on to match the soft shadows the sun is created with.
    vv::Toggle& shadows = vv::ui::makeToggle(panel, "Shadows", "Soft shadows", true, {{300, 32}, {0, -90}});
    // Holds the scene by reference, which works as long as the toggle doesn't outlive its scene.
    // Without a tagged sun the switch does nothing; an object with that tag must have a Light.
    shadows.onValueChanged.addListener([&scene](bool on) {
        if (vv::GameObject* sun = scene.engine().findWithTag("Sun"))
            sun->getComponent<vv::Light>()->shadows = on ? vv::LightShadows::Soft : vv::LightShadows::None;
    });
    vv::ui::makeInputField(panel, "Name", "Type your name", {{300, 40}, {0, -145}});
}

} // namespace

void buildDemoScene(vv::Scene& scene) {
    buildWorld(scene);
    buildPanel(scene);
}

} // namespace velvane::content
