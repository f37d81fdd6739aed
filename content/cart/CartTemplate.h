#pragma once
// The ride's cart and its rider, built in code into a scene: the object "Dravo" tagged "TC"
// with the planar rigid body, the cart controller, the stabilizer companion and the cart
// sounds; four wheel colliders with visible wheels; the frame's collider tagged "dravo"; the
// rocket with its flame and the brake sparks; the impact-sound trigger around the cart; and
// the rider "Ben", a child of the cart whose body and head colliders (tagged "player") carry
// Hitbox, so obstacles that touch him and the finish trigger reach his hit zones.
//
// The cart's own frame: +Z forward, +Y up, +X its left side. It is built facing world −x
// (rotation (0, −90, 0)), the way the roads run, so its +X side faces a camera at +z.
// Metres, kilograms. The HUD links of the controller (stamina slider, power and stabilizer
// texts, slow-motion hint) and its ride manager are set by the scene.
#include "platform/math/Vector.h"

namespace vv {
class GameObject;
class Rigidbody;
class Scene;
} // namespace vv
namespace velvane::ride {
class DravoController;
class DravoSounds;
class HitSound;
class WheelGroundDetector;
} // namespace velvane::ride

namespace velvane::content::cart {

struct RideSounds;

// Geometry the scene needs to place the cart and the autopilot to read the track.
inline constexpr float kWheelRadius = 0.25f;
inline constexpr float kWheelBase = 1.3f;       // front to rear axle
inline constexpr float kSuspensionTravel = 0.3f;
// N·m held on every wheel: about 0.3 m/s² of rolling loss for the whole cart.
inline constexpr float kRollingResistance = 12;
// Height of the cart's origin above flat ground when it rests on its springs.
inline constexpr float kRestHeight = 0.4f;
// Where the rider sits relative to the cart's origin (the ride manager's respawn offset).
inline constexpr vv::Vector3 kRiderOffset{0, 0.15f, -0.15f};

struct CartSettings {
    vv::Vector3 position;    // the cart's origin; kRestHeight above the ground rests it
    float mass = 600;        // before the stabilizer's change
    float staminaCoef = 8;   // stamina spent per second of boost
    bool isDebug = false;    // the builder's test ride (test-ride upgrade levels)
};

// The objects whose paints the skins change: the shirt (with its sleeves), the deck (with the
// seat back), the left rail (with the other rail and the nose).
struct CartLook {
    vv::GameObject* root = nullptr;
    vv::GameObject* shirt = nullptr;
    vv::GameObject* deck = nullptr;
    vv::GameObject* trim = nullptr;
};

// The parts a scene wires to its HUD, its ride manager and its camera.
struct Cart {
    vv::GameObject* root = nullptr; // "Dravo"
    vv::GameObject* ben = nullptr;  // "Dravo/Ben"
    vv::Rigidbody* body = nullptr;
    ride::DravoController* controller = nullptr;
    ride::DravoSounds* sounds = nullptr;
    ride::WheelGroundDetector* stabilizer = nullptr;
    ride::HitSound* hitSound = nullptr;
    CartLook look;
};

Cart buildCart(vv::Scene& scene, const CartSettings& settings, const RideSounds& sounds);
// The cart with its rider only to be looked at (a shop's preview): no body, no colliders.
CartLook buildCartModel(vv::Scene& scene, vv::GameObject& parent);

} // namespace velvane::content::cart
