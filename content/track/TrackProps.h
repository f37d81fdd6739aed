#pragma once
// The things that stand on the road of a module: pickups, pads, the finish gate, the rock,
// the hammer and the pusher traps, loose crates and gate posts. Each adds its child objects
// (mesh, colliders, ride components) below a module template. Positions are local to the
// module: the road runs from the origin towards −x with its surface at y = 0 unless told.
#include <memory>

#include "platform/math/Vector.h"

namespace vv {
class GameObject;
class Material;
class Mesh;
} // namespace vv

namespace velvane::content::track {

// Materials shared by every module of one engine's kit.
struct KitMaterials {
    std::shared_ptr<vv::Material> painted; // white, lit: the meshes carry their colours
    std::shared_ptr<vv::Material> glow;    // painted with a faint glow of its own: pickups, pads
};
KitMaterials makeKitMaterials();

// A child object drawing mesh with material.
vv::GameObject& addMeshObject(vv::GameObject& parent, const char* name, vv::Vector3 localPosition,
                              std::shared_ptr<vv::Mesh> mesh, std::shared_ptr<vv::Material> material);

// A coin (yellow disc) or a power cell (green battery) floating at rider height over x, with
// its pickup trigger (ride/Collectable).
void addCoin(vv::GameObject& module, const KitMaterials& kit, float x);
void addPowerCell(vv::GameObject& module, const KitMaterials& kit, float x);
// A pad on the road from xStart to xEnd with a trigger above it (ride/BoostArea): a boost
// zone, or with throwBack a zone that sets the cart's speed.
void addPad(vv::GameObject& module, const KitMaterials& kit, float xStart, float xEnd, bool throwBack);
// The finish gate at x: two posts, a chequered banner, a chequered line, and the trigger
// tagged "finish".
void addFinishGate(vv::GameObject& module, const KitMaterials& kit, float x);
// Two posts with flags at x, the start's mark.
void addStartPosts(vv::GameObject& module, const KitMaterials& kit, float x);
// A boulder standing on the surface at (x, y): a solid, untagged collider.
void addRock(vv::GameObject& module, const KitMaterials& kit, float x, float y, float height);
// A gantry over x with a hammer swinging along the road (ride/PendulumSwing), `phase` of a
// swing ahead of the kit's other hammers.
void addHammer(vv::GameObject& module, const KitMaterials& kit, float x, float phase = 0);
// A wedge hidden in the slab at x that its animator's "push" raises into a kicker
// (ride/TrapPushDelay). The slab must be at least kPusherRise + 0.05 m thick there.
void addPusher(vv::GameObject& module, const KitMaterials& kit, float x);
inline constexpr float kPusherRise = 0.8f;
// An invisible trigger box around center that puts the cart on cartLayer (ride/LoopLayerSwitch).
void addLayerSwitch(vv::GameObject& module, vv::Vector3 center, vv::Vector3 size, int cartLayer);
// Loose crates (ride/SaveTransformForGravityObjects) stacked on the far side of the cart's path.
void addCrates(vv::GameObject& module, const KitMaterials& kit, float x);

} // namespace velvane::content::track
