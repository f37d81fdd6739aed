#pragma once
// The settings of one weather element (rain, snow and the like) that
// WeatherController::SpawnWeatherElement builds a particle system from, and the lightning of a
// WeatherController. Plain records; metres, seconds, metres per second, degrees.
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/particles/ParticleModules.h"

namespace vv {
class GameObject;
class Material;
} // namespace vv

namespace velvane::scenery {

// Where an element stands in the sky's frame: on its top, left, right or bottom edge, at its
// centre, or at customSpawnLocation (fractions of the half width and height).
enum class SpawnLocation : int { top = 0, left = 1, right = 2, bottom = 3, center = 4, custom = 5 };

struct WeatherParticleEffect {
    vv::Ref<vv::GameObject> templateParticleEffect; // cloned instead of building when set
    SpawnLocation spawnLocation = SpawnLocation::top;
    vv::Vector2 customSpawnLocation;
    std::string effectName;
    float particleLifetime = 0;
    vv::Color particleColor = vv::Color::white();
    float particleStartSpeed = 0;
    vv::Vector2 particleMinMaxSize;
    float gravityModifier = 0;
    float emissionRate = 0;
    vv::ParticleShapeType shapeType = vv::ParticleShapeType::Edge;
    float shapeSizeMultiplier = 1;
    bool changeSizeWithSpeed = false;
    vv::Vector2 minMaxXSizeChangeWithSpeed;
    vv::Vector2 minMaxYSizeChangeWithSpeed;
    bool swayParticle = false;
    float xSwayAmount = 0;
    float ySwayAmount = 0;
    bool enableParticleCollisions = false;
    float dampenOnCollision = 0;
    float bounceOnCollision = 0;
    float lifetimeLossOnCollision = 0;
    int collisionLayers = ~0;
    float particleCollisionForce = 0;
    bool prewarmParticleEffect = false;
    bool effectedByWind = false;
    float windEffectMultiplier = 0;
    bool rotatesWithWind = false;
    bool doesParticleSplash = false;
    std::string splashName;
    float splashStartSpeed = 0;
    float splashLife = 0;
    vv::Color splashColor = vv::Color::white();
    float splashSize = 0;
    vv::Vector3 splashOffset;
    float splashGravityModifer = 0;
    int splashBurstAmount = 0;
    vv::ParticleShapeType splashShapeType = vv::ParticleShapeType::Circle;
    float splashShapeSize = 0;
    bool splashCanCollide = false;
    float splashDampenOnCollision = 0;
    float splashBounceOnCollision = 0;
    int spawnOrderInLayer = 0;
    std::shared_ptr<vv::Material> effectMaterial;
    std::shared_ptr<vv::Material> splashMaterial;
};

struct Lightening {
    // Its first particle system flashes (emitter radius set to the sky's width); its second
    // collides with lighteningCollisionLayers.
    vv::Ref<vv::GameObject> myLighteningTemplate;
    float lighteningFrequency = 0; // flashes per second
    int lighteningCollisionLayers = ~0;
    int lighteningOrderInLayer = 0;
    vv::Ref<vv::GameObject> currentLightening;
};

} // namespace velvane::scenery
