/*
 * Keeps particle weather, a wind force field and a lightning object in step with the public
 * settings and on the camera. update measures the view first, because wind and lightning size
 * their objects from it, and moves the whole object to the camera last. The Change methods mostly
 * set fields, and the next update makes the scene match them. SpawnWeatherElement builds particle
 * systems under this object and lists them in m_elements, through which wind turns them again when
 * it changes.
 */
#include "scenery/WeatherController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/particles/ParticleForceField.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/SkyClock.h"
#include "scenery/TimeandSky.h"

namespace velvane::scenery {
namespace {

// One bit for each kind of message, remembered in m_warned.
enum Warning : unsigned { kNoSky = 1, kNoTemplate = 2, kOneSystem = 4, kNoCamera = 8 };

// A start value as one number: the middle of a random range.
float middle(const vv::ParticleValue& v) { return (v.evaluate(0, 0) + v.evaluate(0, 1)) / 2; }

void removeInfluence(vv::ParticleSystem& system, const vv::ParticleForceField* field) {
    auto& list = system.externalForces.influences;
    // Entries whose field is already gone are dropped along with the given one.
    list.erase(std::remove_if(list.begin(), list.end(), [field](const auto& f) { return !f || f.get() == field; }),
               list.end());
}

// Collisions with the world's colliders in the x–y plane.
void collideIn2D(vv::ParticleCollision& c, int layers, float dampen, float bounce, float lifetimeLoss, float force) {
    c.enabled = true;
    c.type = vv::ParticleCollisionType::World;
    c.mode2D = true;
    c.collidesWith = layers;
    c.dampen = dampen;
    c.bounce = bounce;
    c.lifetimeLoss = lifetimeLoss;
    c.colliderForce = force;
}

// Half the view's width and height where the weather stands: an orthographic view's own, a
// perspective one's on the plane z = 0 the weather follows it in. False for a view without area.
bool viewHalfSize(const vv::Camera& c, float& width, float& height) {
    const float aspect = c.aspect();
    // A perspective camera at z = -10 with a field of view of 60 degrees sees 10 × tan 30°, about
    // 5.77 m, each way on that plane.
    const float half = c.orthographic ? c.orthographicSize
                                      : std::abs(c.transform().position().z) *
                                            std::tan(c.fieldOfView * 0.5f * vv::mathf::kDeg2Rad);
    // Written as a negated comparison so that NaN fails too. On failure width and height stay
    // untouched, which lets size keep the last good values.
    if (!(half > 0) || !std::isfinite(half) || !(aspect > 0) || !std::isfinite(aspect)) return false;
    width = half * aspect;
    height = half;
    return true;
}

} // namespace

float windStartRotation(float shapeZDegrees, float startSpeed, float gravityModifier, float gravityY, vv::Vector2 wind,
                        float multiplier) {
    // Zero shape rotation means particles leave straight up, hence the 90 degrees added.
    const float theta = (shapeZDegrees + 90) * vv::mathf::kDeg2Rad;
    const float x = std::cos(theta) * startSpeed + wind.x * multiplier;
    // Gravity and wind are added to the start speed as if they had acted for one second. With a
    // shape turned by 180 degrees, speed 5 and no gravity, still air gives (0, -5) and an angle of
    // 0; wind of -5 in x gives (-5, -5) and an angle of -45.
    const float y = std::sin(theta) * startSpeed + gravityModifier * gravityY + wind.y * multiplier;
    // Particles turn counter-clockwise on screen for positive degrees: upright is travel
    // straight down, and a drop blown left leans its top to the right.
    return std::atan2(y, x) * vv::mathf::kRad2Deg + 90;
}

void WeatherController::warnOnce(unsigned kind, const char* text) {
    if (m_warned & kind) return;
    m_warned |= kind;
    vv::log::warning(text);
}

void WeatherController::ChangeWind(bool on, float x, float y, bool useCurrentSettings) {
    // The force field itself is created, updated or removed by wind in the next update.
    isWindOn = on;
    if (!useCurrentSettings) windDirectionAndMagnitude = {x, y};
}

void WeatherController::ChangeLightening(bool on, float frequency, bool useCurrentSettings) {
    isLighteningOn = on;
    if (!useCurrentSettings) myLightening.lighteningFrequency = frequency;
    // Destroyed even when lightning stays on, so the next update spawns it afresh from the current
    // settings.
    if (myLightening.currentLightening) engine().destroy(*myLightening.currentLightening);
    myLightening.currentLightening.reset();
}

vv::Camera* WeatherController::camera() {
    // Looked up again on each call while there is none, so a camera that appears later is picked
    // up.
    if (!myCamera) myCamera = vv::Camera::main();
    if (!myCamera) warnOnce(kNoCamera, "WeatherController: no main camera to keep the weather on");
    return myCamera.get();
}

void WeatherController::update() {
    size();
    wind();
    lightning();
    follow();
}

void WeatherController::size() {
    if (timeAndSkyScript) {
        // The sky's own half sizes: they follow its re-fits too.
        resValue = timeAndSkyScript->resValue;
        backgroundWidth = timeAndSkyScript->backgroundWidth;
        backgroundHeight = timeAndSkyScript->backgroundHeight;
        return;
    }
    warnOnce(kNoSky, "WeatherController: no timeAndSkyScript, so the weather is framed on the camera's view");
    // A camera view without area leaves the sizes of the last usable one.
    if (const vv::Camera* c = camera()) viewHalfSize(*c, backgroundWidth, backgroundHeight);
}

void WeatherController::turnWithWind(vv::ParticleSystem& system) {
    vv::Vector2 blow;
    // Reads the direction from the field, not from windDirectionAndMagnitude, so the field has to
    // be updated before elements are turned.
    if (myWindObject) {
        blow = {myWindObject->direction.x, myWindObject->direction.y};
    } else if (isWindOn) {
        vv::log::warning("Wind enabled but no object found for rotation calculation");
    }
    system.main.startRotation =
        windStartRotation(system.shape.rotationDegrees.z, middle(system.main.startSpeed), middle(system.main.gravityModifier),
                          vv::ParticleSystem::gravity().y, blow, system.externalForces.multiplier);
}

void WeatherController::turnElementsWithWind() {
    // Skips elements whose system no longer exists, as entries are not taken out of the list.
    for (const Element& e : m_elements)
        if (e.system && e.rotatesWithWind) turnWithWind(*e.system);
}

void WeatherController::wind() {
    if (!isWindOn && myWindObject) {
        // Kept as a plain pointer because the reference is reset below while the field is still
        // needed for its destruction.
        vv::ParticleForceField* field = myWindObject.get();
        field->direction.x = field->direction.y = 0;
        for (vv::ParticleSystem* system : gameObject().getComponentsInChildren<vv::ParticleSystem>(true))
            if (system->externalForces.enabled) removeInfluence(*system, field);
        // Reset before the turning, so that turnWithWind finds no field and works out the angles
        // without its direction.
        myWindObject.reset();
        engine().destroy(field->gameObject());
        turnElementsWithWind();
        return;
    }
    if (isWindOn && !myWindObject) {
        vv::GameObject& o = engine().createObject("Wind", &gameObject());
        auto& field = o.addComponent<vv::ParticleForceField>();
        field.startRange = 0;
        // Half sizes of 8 and 4.5 give a range of 32 m, far beyond the view's corners at about 9.2
        // m.
        field.endRange = 4 * std::max(backgroundWidth, backgroundHeight);
        field.gravity = 0;
        myWindObject = field;
        // Reaches the systems that exist now; elements spawned later add the field themselves.
        for (vv::ParticleSystem* system : gameObject().getComponentsInChildren<vv::ParticleSystem>()) {
            if (!system->externalForces.enabled) continue;
            system->externalForces.useInfluenceList = true;
            system->externalForces.influences.emplace_back(field);
        }
        turnElementsWithWind();
    }
    // Comparing with the field catches direct edits of the setting as well as ChangeWind, gives a
    // new field its direction, and spares the turning while the wind is steady.
    if (myWindObject && (myWindObject->direction.x != windDirectionAndMagnitude.x ||
                         myWindObject->direction.y != windDirectionAndMagnitude.y)) {
        myWindObject->direction.x = windDirectionAndMagnitude.x;
        myWindObject->direction.y = windDirectionAndMagnitude.y;
        turnElementsWithWind();
    }
}

void WeatherController::lightning() {
    Lightening& l = myLightening;
    if (!isLighteningOn) {
        if (l.currentLightening) engine().destroy(*l.currentLightening);
        l.currentLightening.reset();
        return;
    }
    if (!l.currentLightening) {
        if (!l.myLighteningTemplate) {
            warnOnce(kNoTemplate, "WeatherController: lightning is on without a myLighteningTemplate");
            return;
        }
        vv::GameObject& bolt = engine().instantiate(*l.myLighteningTemplate, &gameObject());
        // The local height is half the view's, which puts the object on the view's top edge.
        bolt.transform().setLocalPosition({0, backgroundHeight, 0});
        l.currentLightening = bolt;
        // The template's order of systems matters: the first takes the width and the strike rate,
        // the second the collisions.
        const auto systems = bolt.getComponentsInChildren<vv::ParticleSystem>(true);
        // With a half width of 8 the radius is 8.8, so strikes can begin slightly beyond both
        // sides of the view.
        if (!systems.empty()) systems[0]->shape.radius = 1.1f * backgroundWidth;
        if (systems.size() > 1) {
            vv::ParticleCollision& c = systems[1]->collision;
            c.enabled = true;
            c.type = vv::ParticleCollisionType::World;
            c.collidesWith = l.lighteningCollisionLayers;
        } else {
            warnOnce(kOneSystem, "WeatherController: the lightning template has no second particle system to collide");
        }
        for (vv::ParticleSystem* s : systems) s->sortingOrder = l.lighteningOrderInLayer;
    }
    // Fetched on each update so that a changed frequency reaches lightning already spawned. A
    // constant rate is its own middle, so after one assignment the values agree and nothing is
    // written until the setting changes.
    const auto systems = l.currentLightening->getComponentsInChildren<vv::ParticleSystem>(true);
    if (!systems.empty() && middle(systems[0]->emission.rateOverTime) != l.lighteningFrequency)
        systems[0]->emission.rateOverTime = l.lighteningFrequency;
}

void WeatherController::follow() {
    const vv::Camera* c = camera();
    if (!c) return;
    const vv::Vector3 eye = c->transform().position();
    // Stays on z = 0, the plane for which viewHalfSize measures a perspective view.
    transform().setPosition({eye.x, eye.y, 0});
}

vv::GameObject& WeatherController::SpawnWeatherElement(const WeatherParticleEffect& e) {
    vv::Engine& engine = this->engine();
    // A template is cloned as it stands: the settings below are not applied to it, and it is not
    // listed for turning with the wind.
    if (e.templateParticleEffect) return engine.instantiate(*e.templateParticleEffect, transform().position(), transform().rotation(), &gameObject());

    vv::GameObject& o = engine.createObject(e.effectName, &gameObject());
    auto& p = o.addComponent<vv::ParticleSystem>();
    // Held still while it is set up; play at the end starts it with the final shape, place and
    // limits.
    p.stop(vv::ParticleStopBehavior::StopEmittingAndClear);
    p.main.playOnAwake = false;
    p.main.startLifetime = e.particleLifetime;
    p.main.startColor = e.particleColor;
    p.main.startSpeed = e.particleStartSpeed;
    p.main.startSize = vv::ParticleValue(e.particleMinMaxSize.x, e.particleMinMaxSize.y);
    p.main.gravityModifier = e.gravityModifier;
    p.main.prewarm = e.prewarmParticleEffect;
    // At a steady rate, rate times lifetime particles are alive together: 50 a second for 2.5 s
    // need 125. The lower limit of 1 covers a rate or lifetime of 0.
    p.main.maxParticles = std::max(1, static_cast<int>(std::ceil(e.emissionRate * e.particleLifetime)));
    p.main.simulationSpace = vv::ParticleSpace::World;
    p.emission.rateOverTime = e.emissionRate;
    p.shape.type = e.shapeType;
    float w = backgroundWidth, h = backgroundHeight;
    // Width is still 0 when an element is spawned before the first update, so the camera is
    // measured here. If that fails too, the element gets an empty box at the centre for the fixed
    // locations.
    if (w == 0) {
        const vv::Camera* c = camera();
        if (!c || !viewHalfSize(*c, w, h)) w = h = 0;
    }
    // w and h are half sizes, so a multiplier of 2 covers the whole view.
    p.shape.scale = {w * e.shapeSizeMultiplier, h * e.shapeSizeMultiplier, 1};

    if (e.changeSizeWithSpeed) {
        p.sizeBySpeed.enabled = true;
        // Width and height follow separate curves, which lets a particle grow longer and thinner
        // as it speeds up.
        p.sizeBySpeed.separateAxes = true;
        p.sizeBySpeed.x = vv::ParticleValue::curve(
            vv::AnimationCurve::linear(0, e.minMaxXSizeChangeWithSpeed.x, 1, e.minMaxXSizeChangeWithSpeed.y));
        p.sizeBySpeed.y = vv::ParticleValue::curve(
            vv::AnimationCurve::linear(0, e.minMaxYSizeChangeWithSpeed.x, 1, e.minMaxYSizeChangeWithSpeed.y));
    }
    if (e.swayParticle) {
        p.velocityOverLifetime.enabled = true;
        p.velocityOverLifetime.space = vv::ParticleSpace::World;
        // Ranges symmetric about 0 make the particles spread both ways without drifting to one
        // side as a whole.
        p.velocityOverLifetime.x = vv::ParticleValue(-e.xSwayAmount, e.xSwayAmount);
        p.velocityOverLifetime.y = vv::ParticleValue(-e.ySwayAmount, e.ySwayAmount);
        p.velocityOverLifetime.z = 0;
    }
    if (e.enableParticleCollisions)
        collideIn2D(p.collision, e.collisionLayers, e.dampenOnCollision, e.bounceOnCollision, e.lifetimeLossOnCollision,
                    e.particleCollisionForce);
    if (e.effectedByWind) {
        // Enabled even while there is no wind object: wind looks for this flag when it creates the
        // field and adds the field then.
        p.externalForces.enabled = true;
        p.externalForces.useInfluenceList = true;
        if (myWindObject)
            p.externalForces.influences.emplace_back(myWindObject);
        else
            vv::log::warning("Element effected by wind, but no wind object defined");
        p.externalForces.multiplier = e.windEffectMultiplier;
        // The angle depends on the multiplier, start speed and gravity, so it is worked out after
        // they are set.
        if (e.rotatesWithWind) turnWithWind(p);
    }
    // Both flags must hold: an element the wind does not push is not turned by it either.
    m_elements.push_back({p, e.effectedByWind && e.rotatesWithWind});

    // Splashes are set off by collisions of the parent's particles, so they appear only if the
    // element has collisions enabled.
    if (e.doesParticleSplash) {
        vv::GameObject& so = engine.createObject(e.splashName, &o);
        auto& s = so.addComponent<vv::ParticleSystem>();
        s.stop(vv::ParticleStopBehavior::StopEmittingAndClear);
        s.main.playOnAwake = false;
        s.main.loop = false;
        s.main.startSpeed = e.splashStartSpeed;
        s.main.startLifetime = e.splashLife;
        s.main.startSize = e.splashSize;
        s.main.startColor = e.splashColor;
        s.main.gravityModifier = e.splashGravityModifer;
        // The cap is on splash particles alive together: with bursts of 6 there is room for 50
        // splashes.
        s.main.maxParticles = 300;
        s.main.simulationSpace = vv::ParticleSpace::World;
        // No steady emission; the particles come from the single burst at time 0 of each triggered
        // splash.
        s.emission.rateOverTime = 0;
        s.emission.bursts = {vv::ParticleBurst{0, static_cast<float>(e.splashBurstAmount), 1, 0.01f, 1}};
        s.shape.type = e.splashShapeType;
        s.shape.scale = {e.splashShapeSize, e.splashShapeSize, 1};
        s.shape.randomDirectionAmount = 1;
        s.shape.position = e.splashOffset;
        if (e.splashCanCollide)
            collideIn2D(s.collision, e.collisionLayers, e.splashDampenOnCollision, e.splashBounceOnCollision, 0, 0);
        s.material = e.splashMaterial;
        s.sortingOrder = e.spawnOrderInLayer;
        p.subEmitters.push_back({s, vv::SubEmitterTrigger::Collision, 1});
    }

    p.material = e.effectMaterial;
    p.sortingOrder = e.spawnOrderInLayer;
    o.transform().setLocalScale({1, 1, 1});
    vv::Vector3 at;
    // Places are in half sizes of the view, without shapeSizeMultiplier: on a view of 8 by 4.5, a
    // custom location of (0.5, 1) is 4 m right of the centre on the top edge.
    switch (e.spawnLocation) {
    case SpawnLocation::top: at = {0, h, 0}; break;
    case SpawnLocation::left: at = {-w, 0, 0}; break;
    case SpawnLocation::right: at = {w, 0, 0}; break;
    case SpawnLocation::bottom: at = {0, -h, 0}; break;
    case SpawnLocation::center: break;
    case SpawnLocation::custom: at = {e.customSpawnLocation.x * w, e.customSpawnLocation.y * h, 0}; break;
    default: vv::log::warning("Invalid location for weather element");
    }
    o.transform().setLocalPosition(at);
    p.play();
    return o;
}

bool WeatherController::boltAlive() const {
    if (!myLightening.currentLightening) return false;
    // Looks at the system on the lightning's root object alone, so particles left in its children
    // do not count.
    const auto* p = myLightening.currentLightening->getComponent<vv::ParticleSystem>();
    return p && p->particleCount() > 0;
}

} // namespace velvane::scenery
