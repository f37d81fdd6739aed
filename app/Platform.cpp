#include "app/Platform.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/input/backend/SdlInputBackend.h"
#include "platform/net/NetSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiOverlay.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiSystem.h"

namespace velvane::app {
namespace {

// The nearest object at or above from where a pointer callback listens.
vv::GameObject* nearestListener(const vv::Engine& engine, vv::GameObject& from) {
    for (vv::GameObject* o = &from; o; o = o->parent())
        if (engine.anyPointerListener([o](const vv::Component& c) { return &c.gameObject() == o; })) return o;
    return nullptr;
}

// The object a press on a collider reaches: the body's object when the collider is part of one,
// else the collider's; from there the nearest that listens, as a module's collider sits on a
// child of the piece that handles the press. Only a component with a pointer callback could
// tell, so without one outside the UI the scene is not searched (the pointer's hover is looked
// up every frame).
vv::GameObject* pickCollider(const vv::Engine& engine, vv::Vector2 screen) {
    if (!engine.anyPointerListener([](const vv::Component& c) { return !c.gameObject().getComponent<vv::RectTransform>(); }))
        return nullptr;
    vv::Camera* camera = vv::Camera::main();
    if (!camera) return nullptr;
    vv::RaycastHit hit;
    if (!vv::Physics::raycast(camera->screenPointToRay(screen), hit)) return nullptr;
    vv::Rigidbody* body = hit.rigidbody();
    vv::GameObject& target = body ? body->gameObject() : hit.gameObject();
    vv::GameObject* listening = nearestListener(engine, target);
    return listening ? listening : &target;
}

// Particles that collide with the world ask the physics world: a ray along their move,
// lengthened by their radius, against solid colliders; what they hit feels their push.
bool particleHitsWorld(const vv::ParticleWorldQuery& query, vv::ParticleWorldHit& result) {
    const vv::Vector3 move = query.to - query.from;
    const float length = move.length();
    if (!(length > 0)) return false;
    vv::RaycastHit hit;
    if (!vv::Physics::raycast(vv::Ray::make(query.from, move), hit, length + query.radius, query.layerMask, false))
        return false;
    result.point = hit.point;
    result.normal = hit.normal;
    result.fraction = std::max(0.0f, hit.distance - query.radius) / length;
    result.collider = hit.collider;
    if (vv::Rigidbody* body = hit.rigidbody(); body && query.colliderForce > 0)
        body->addForceAtPosition(query.particleVelocity.normalized() * query.colliderForce, hit.point);
    return true;
}

} // namespace

struct Platform::Parts : ScriptActions {
    vv::Engine& engine;
    std::unique_ptr<vv::GraphicsDevice> device;
    vv::PhysicsWorld physics;
    vv::NetSystem net;
    vv::RenderSystem render;
    vv::InputSystem input;
    vv::UiSystem ui;
    vv::backend::SdlInputBackend sdlInput;
    vv::UiOverlay overlay;
    std::unique_ptr<vv::AudioSystem> audio;
    int listener = 0;

    Parts(vv::Engine& e, std::unique_ptr<vv::GraphicsDevice> d, bool headless)
        : engine(e), device(std::move(d)), physics(e), net(e), render(e, *device), input(e), ui(e, input), sdlInput(input),
          overlay(e, render), audio(vv::AudioSystem::create(headless ? vv::AudioMode::Null : vv::AudioMode::Device)) {
        engine.addSystem(*audio);
        listener = device->addEventListener([this](const void* event) { sdlInput.handleEvent(event); });
        input.setColliderPicker([this](vv::Vector2 screen) { return pickCollider(engine, screen); });
        vv::ParticleSystem::setGravitySource([] { return vv::Physics::gravity(); });
        vv::ParticleSystem::setWorldCollider(particleHitsWorld);
        render.setDrawOnDemand(headless);
        // On the virtual clock a reply must come in the same frame on a fast or a slow machine.
        net.setLockstep(headless);
    }

    ~Parts() override {
        vv::ParticleSystem::setWorldCollider({});
        device->removeEventListener(listener);
        engine.removeSystem(*audio);
    }

    vv::Vector2 screenSize() const override {
        return {static_cast<float>(device->width()), static_cast<float>(device->height())};
    }

    std::optional<vv::Vector2> screenPointOf(vv::GameObject& object) override {
        if (auto point = vv::ui::clickPoint(object)) return point;
        const vv::Camera* camera = vv::Camera::main();
        const vv::Collider* collider = object.getComponentInChildren<vv::Collider>();
        if (!camera || !collider) return std::nullopt;
        const vv::Vector3 screen = camera->worldToScreenPoint(collider->bounds().center);
        if (screen.z <= 0) return std::nullopt;
        return vv::Vector2{screen.x, screen.y};
    }

    void pointerDown(vv::Vector2 point) override { input.queuePointerDown(point); }
    void pointerMove(vv::Vector2 point) override { input.queuePointerMove(point); }
    void scroll(float notches) override { input.queueScroll(notches); }
    void pointerUp(vv::Vector2 point) override { input.queuePointerUp(point); }

    void key(const std::string& name, bool down) override {
        if (const auto k = vv::keyFromName(name)) input.queueKey(*k, down);
    }

    vv::Result<void> typeText(vv::GameObject& object, const std::string& text) override {
        return vv::ui::typeText(object, text, input);
    }

    std::optional<std::string> textOf(vv::GameObject& object) override { return vv::ui::displayedText(object); }

    vv::Result<void> screenshot(const std::string& path) override {
        if (auto saved = vv::ImageCodec::saveTexture(*vv::ScreenCapture::captureToTexture(), path); !saved) return saved;
        vv::log::info("screenshot written to " + path);
        return {};
    }
};

vv::Result<std::unique_ptr<Platform>> Platform::create(vv::Engine& engine, const Options& options) {
    auto device = vv::GraphicsDevice::create(options.headless ? vv::GraphicsMode::Headless : vv::GraphicsMode::Desktop,
                                             options.width, options.height);
    // Headless without a script would run on with nothing to see: point at both ways out.
    if (!device)
        return vv::fail("the game window cannot be opened here: start it under a display (xvfb-run -a gives one), "
                        "or play a script without one: --headless --script FILE");
    return std::unique_ptr<Platform>(new Platform(std::make_unique<Parts>(engine, std::move(device), options.headless)));
}

Platform::Platform(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}

Platform::~Platform() = default;

bool Platform::pumpEvents() { return m_parts->device->pumpEvents(); }

ScriptActions& Platform::actions() { return *m_parts; }

} // namespace velvane::app
