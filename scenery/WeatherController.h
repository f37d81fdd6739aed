#pragma once
// Keeps the 2D weather on the camera: its elements (children built by SpawnWeatherElement),
// a wind force field "Wind" that blows the elements that feel it, and lightning cloned from a
// template, all framed on the sky of a TimeandSky (or on the camera's view without one; a
// perspective view's at the plane z = 0, where the weather then falls in the 3D world).
// Each frame in update: size, wind, lightning, then it follows the camera's x and y. Looks
// only: nothing of the ride feels the weather.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "scenery/WeatherParticleEffect.h"

namespace vv {
class Camera;
class ParticleForceField;
class ParticleSystem;
} // namespace vv

namespace velvane::scenery {

class TimeandSky;

// The start rotation (degrees) that points a particle along its travel: its emitter's
// direction (shape z rotation + 90°) at startSpeed, gravity, and the wind times multiplier;
// 0 for travel straight down, positive turning counter-clockwise.
float windStartRotation(float shapeZDegrees, float startSpeed, float gravityModifier, float gravityY, vv::Vector2 wind,
                        float multiplier);

class WeatherController : public vv::Behaviour<WeatherController> {
public:
    vv::Ref<TimeandSky> timeAndSkyScript;
    bool isWindOn = false;
    vv::Vector2 windDirectionAndMagnitude;
    vv::Ref<vv::ParticleForceField> myWindObject;
    bool isLighteningOn = false;
    Lightening myLightening;
    std::vector<WeatherParticleEffect> weatherParticleEffects;
    float backgroundWidth = 0;
    float backgroundHeight = 0;
    int resValue = 0;
    vv::Ref<vv::Camera> myCamera;

    void ChangeWind(bool on, float x, float y, bool useCurrentSettings);
    void ChangeLightening(bool on, float frequency, bool useCurrentSettings);
    // Builds one element under the controller and plays it; the element's object.
    vv::GameObject& SpawnWeatherElement(const WeatherParticleEffect& effect);

    // A lightning bolt is in the sky (its first system has particles alive).
    bool boltAlive() const;

    void update() override;

private:
    struct Element {
        vv::Ref<vv::ParticleSystem> system;
        bool rotatesWithWind = false;
    };

    vv::Camera* camera();
    void size();
    void wind();
    void lightning();
    void follow();
    void turnWithWind(vv::ParticleSystem& system);
    void turnElementsWithWind();
    void warnOnce(unsigned kind, const char* text);

    std::vector<Element> m_elements;
    unsigned m_warned = 0;
};

} // namespace velvane::scenery
