#pragma once
// The cart controller: the right half of the screen boosts the four wheels while stamina
// lasts, the left half brakes (its sound as it starts gripping); up and down keys tip the
// cart in the air; 0.7 s in the air brings slow motion; a stall on an empty bar
// or a fall below the track loses the ride. The cart is held in the x-y plane.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Slider;
class Text;
class WheelCollider;
} // namespace vv

namespace velvane::ride {

class SessionManager;

class DravoController : public vv::Behaviour<DravoController> {
public:
    bool isDebug = false;
    std::vector<vv::Ref<vv::WheelCollider>> wheels;
    float power = 100;
    bool isForce = false;
    float stamina = 0;
    vv::Ref<vv::Slider> stamina_slider;
    float stamina_coef = 10;
    vv::Ref<vv::ParticleSystem> particles;
    vv::Ref<vv::ParticleSystem> particles_breaks1;
    vv::Ref<vv::ParticleSystem> particles_breaks2;
    vv::Ref<vv::GameObject> Ben;
    int PowerLevel = 0;
    int CapacityLevel = 0;
    vv::Ref<vv::Text> power_text;
    vv::Ref<vv::Text> Stabilizer_text;
    vv::Ref<SessionManager> sm;
    float cur_speed = 0;
    std::vector<vv::Color> RocketLevelColors;
    vv::Ref<vv::GameObject> Rocket;
    vv::Ref<vv::Rigidbody> rb;
    vv::Ref<vv::MeshRenderer> rocketRend;
    float TimeDownFactor = 0;
    float timerFly = 0;
    float timerFlyMax = 0.7f;
    vv::Ref<vv::GameObject> Arrows;

    bool isFly() const;
    void ForceFunc();
    void BrakeFunc();
    void StopDravo();
    void RotateDravo(bool Up);
    // The builder's test ride: the rocket's torque of that power level, and its text.
    void setTestPowerLevel(int level);

    void awake() override;
    void start() override;
    void update() override;

private:
    bool rideOver() const;
    void setFlame(bool on);

    bool m_braking = false; // the left half held with a wheel on the ground, last frame
};

} // namespace velvane::ride
