/*
 * Turns touches into wheel torque, damping and flame, and spends stamina while the rocket burns.
 * start() derives torque and capacity from the stored levels. Each update() then goes through a
 * fixed order: ride over, ride lost, slow motion, pose, stamina, tipping keys, touch. ForceFunc()
 * and BrakeFunc() switch isForce, the torque and the flame together. Once sm reports win or die,
 * those two and StopDravo() do nothing, and only the first branch of update() still acts on the
 * cart.
 */
#include "ride/DravoController.h"

#include <cmath>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/particles/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/DravoSounds.h"
#include "ride/SessionManager.h"
#include "ride/WheelGroundDetector.h"

namespace velvane::ride {
namespace {
constexpr float kNormalFixedStep = 0.02f; // seconds of physics step outside slow motion
constexpr float kRunOutDampingPerFrame = 0.985f; // from 20 m/s to a stop in about 25 m

// Level 0 gives a torque of 100, level 3 gives 175.
float torqueFor(int level) { return 25.0f * static_cast<float>(level) + 100.0f; }
// Level 3 gives 160, which lasts about 16 seconds of burning at a stamina_coef of 10.
float capacityFor(int level) { return 20.0f * static_cast<float>(level) + 100.0f; }
} // namespace

void DravoController::awake() {
    rb = gameObject().getComponent<vv::Rigidbody>();
    if (Rocket) rocketRend = Rocket->getComponent<vv::MeshRenderer>();
    const int stabilizer = common::Profile::stabilizer();
    if (stabilizer > 0) common::gameLog(common::concat("stablizer = ", stabilizer, " time factor = ", TimeDownFactor));
    // Overrides any value set in the scene.
    TimeDownFactor = 0.4f;
}

void DravoController::start() {
    common::IntKey capacityKey;
    // A debug ride reads its own pair of stored levels and leaves the rocket's colour alone.
    if (isDebug) {
        PowerLevel = common::Profile::powerD();
        capacityKey = common::keys::capacityD;
    } else {
        PowerLevel = common::Profile::power();
        if (rocketRend && PowerLevel >= 0 && PowerLevel < static_cast<int>(RocketLevelColors.size()))
            rocketRend->material().color = RocketLevelColors[static_cast<size_t>(PowerLevel)];
        capacityKey = common::keys::capacity;
    }
    power = torqueFor(PowerLevel);
    if (power_text) power_text->text = common::concat(power);
    if (const WheelGroundDetector* detector = gameObject().getComponent<WheelGroundDetector>(); detector && Stabilizer_text)
        Stabilizer_text->text = std::to_string(detector->StabilizerLevel);
    CapacityLevel = common::Profile::get(capacityKey);
    const float capacity = capacityFor(CapacityLevel);
    if (stamina_slider) {
        stamina_slider->setMaxValue(capacity);
        stamina_slider->setValue(capacity);
    }
    stamina = capacity;
}

// Replaces power outright, so torque added by a boost zone is lost; the stored level and the
// capacity stay as they are.
void DravoController::setTestPowerLevel(int level) {
    PowerLevel = level;
    power = torqueFor(PowerLevel);
    if (power_text) power_text->text = common::concat(power);
}

bool DravoController::rideOver() const { return sm && (sm->win || sm->die); }

// One grounded wheel among the first four is enough to be on the road. A missing wheel never
// counts as grounded, so a cart without wheels is always flying.
bool DravoController::isFly() const {
    for (size_t i = 0; i < 4 && i < wheels.size(); ++i)
        if (wheels[i] && wheels[i]->isGrounded()) return false;
    return true;
}

void DravoController::setFlame(bool on) {
    if (particles) particles->gameObject().setActive(on);
}

void DravoController::ForceFunc() {
    // The same 0.5 as the cut-off in update(): with less, the rocket would light and go out again
    // within a frame or so.
    if (rideOver() || !(stamina > 0.5f)) return;
    // The wheels receive power only here, so a change to it during a burn takes effect at the next
    // ignition.
    for (const auto& wheel : wheels)
        if (wheel) wheel->setMotorTorque(power);
    isForce = true;
    setFlame(true);
}

// Only takes the drive off the wheels; slowing the cart is the work of StopDravo().
void DravoController::BrakeFunc() {
    if (rideOver()) return;
    for (const auto& wheel : wheels)
        if (wheel) wheel->setMotorTorque(0);
    isForce = false;
    setFlame(false);
}

void DravoController::StopDravo() {
    if (rideOver() || isFly() || !rb) return;
    for (const auto& sparks : {particles_breaks1, particles_breaks2}) {
        if (!sparks) continue;
        sparks->main.startSize = vv::ParticleValue(cur_speed * 0.01f);
        sparks->play();
    }
    // update() calls this every frame the left half is held, and each call keeps 95 percent of the
    // speed: 20 m/s falls to 19, then 18.05.
    rb->setVelocity(rb->velocity() * 0.95f);
    rb->setAngularVelocity(rb->angularVelocity() * 0.95f);
}

void DravoController::RotateDravo(bool Up) {
    if (!rb) return;
    // VelocityChange leaves mass out, so a key press gives the same kick whatever the cart weighs.
    rb->addTorque((Up ? vv::Vector3::forward() : vv::Vector3::back()) * 1.0f, vv::ForceMode::VelocityChange);
}

void DravoController::update() {
    if (!rb) return;
    if (rideOver()) {
        // Behind the popups the rocket is out, and past a built-in road's finish the cart coasts
        // to a stop on the run-out.
        if (isForce) {
            // Written out here because BrakeFunc() returns at once when the ride is over.
            for (const auto& wheel : wheels)
                if (wheel) wheel->setMotorTorque(0);
            isForce = false;
            setFlame(false);
        }
        // sm is set here, since rideOver() was true. The exponent fits the damping to the frame
        // time: at 30 frames a second it is 2, and the factor becomes 0.985 squared, about 0.970.
        if (sm->win && !sm->BuildingLevel)
            rb->setVelocity(rb->velocity() * std::pow(kRunOutDampingPerFrame, engine().time().deltaTime * 60));
        return;
    }
    cur_speed = rb->velocity().length();

    // The exact comparison with 0 works because the burn-out further down stores a plain 0. A cart
    // that stands still with stamina left has not lost.
    if ((cur_speed < 0.1f && stamina == 0.0f) || transform().position().y < -50.0f ||
        (Ben && Ben->transform().position().y < -50.0f)) {
        if (sm) sm->SetLooseStatus();
        return;
    }

    vv::Engine& e = engine();
    // A paused ride (time scale 0) stays paused: slow motion starts and ends only while time runs.
    if (e.time().timeScale != 0) {
        if (isFly()) {
            timerFly += e.time().deltaTime;
            if (timerFly > timerFlyMax) {
                if (Arrows) Arrows->setActive(true);
                e.setTimeScale(TimeDownFactor);
                // The physics step shrinks with the time scale, 0.02 * 0.4 = 0.008 s, so there are
                // still 50 steps per real second and slow motion stays smooth.
                e.setFixedDeltaTime(kNormalFixedStep * e.time().timeScale);
            }
        } else {
            if (Arrows) Arrows->setActive(false);
            timerFly = 0;
            // Runs on every grounded frame, so any other non-zero time scale set elsewhere is put
            // back to 1.
            e.setTimeScale(1);
            e.setFixedDeltaTime(kNormalFixedStep);
        }
    }

    // Held in the road's plane. Past the vertical (on a loop) the angles read as turned half
    // round about y and z; the same pose written the other way keeps the cart going over.
    const vv::Vector3 angles = transform().localEulerAngles();
    // At y = 90 the difference from -90 is 180, so a pitch of 80 is written as 100 with y back at
    // -90.
    if (std::fabs(vv::mathf::deltaAngle(angles.y, -90.0f)) < 90.0f)
        transform().setLocalEulerAngles({angles.x, -90.0f, 0.0f});
    else
        transform().setLocalEulerAngles({180.0f - angles.x, -90.0f, 0.0f});
    const vv::Vector3 position = transform().localPosition();
    // Takes out any sideways drift the physics has added since the last frame.
    transform().setLocalPosition({position.x, position.y, 0.0f});

    if (isForce) {
        stamina -= e.time().deltaTime * stamina_coef;
        if (stamina_slider) stamina_slider->setValue(stamina);
        if (stamina < 0.5f) {
            BrakeFunc();
            stamina = 0;
        }
    }

    // In the air the up and down keys tip the cart's nose.
    if (isFly() && vv::Input::getKeyDown(vv::Key::Up)) RotateDravo(true);
    if (isFly() && vv::Input::getKeyDown(vv::Key::Down)) RotateDravo(false);

    bool braking = false;
    if (vv::Input::touchCount() > 0) {
        // Only the first touch is read, so a second finger cannot boost while the first one
        // brakes.
        const vv::Touch touch = vv::Input::getTouch(0);
        const int half = vv::Input::screenWidth() / 2;
        if (touch.position.x <= static_cast<float>(half)) {
            StopDravo();
            // StopDravo() has no effect in the air, so the squeal waits until a wheel touches
            // down.
            braking = !isFly();
        } else if (touch.phase == vv::TouchPhase::Began || touch.phase == vv::TouchPhase::Moved ||
                   touch.phase == vv::TouchPhase::Stationary) {
            if (!isForce) ForceFunc();
        } else if (isForce) {
            // Any other phase of the touch puts the rocket out.
            BrakeFunc();
        }
    }
    // The brake squeals once as it starts gripping the ground.
    if (braking && !m_braking)
        if (DravoSounds* sounds = gameObject().getComponent<DravoSounds>()) sounds->PlayBreakingSound();
    m_braking = braking;
}

} // namespace velvane::ride
