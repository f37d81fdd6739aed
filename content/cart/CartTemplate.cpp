/*
 * Assembles the cart and its rider from primitives, colliders and components under one root
 * object. The ride's build makes the root and its rigid body, then the frame, rocket, rider and
 * wheels, and last the controller, sounds and impact zone, which are given references to parts
 * made earlier. The preview's build runs the same frame, rocket and rider helpers, draws plain
 * tyres and then strips the colliders and hit zones. Each build creates its own set of paints,
 * while the primitive meshes are shared within the thread. Some parts are looked up by their path
 * afterwards, so object names are part of the contract.
 */
#include "content/cart/CartTemplate.h"

#include <array>
#include <memory>
#include <string>

#include "content/cart/RideSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/particles/ParticleSystem.h"
#include "ride/DravoController.h"
#include "ride/DravoSounds.h"
#include "ride/HitSound.h"
#include "ride/Hitbox.h"
#include "ride/WheelGroundDetector.h"
#include "ride/WheelVisual.h"

namespace velvane::content::cart {
namespace {

using ride::DravoController;
using ride::DravoSounds;
using ride::HitSound;
using ride::Hitbox;
using ride::WheelGroundDetector;
using ride::WheelVisual;
using vv::Color;
using vv::GameObject;
using vv::Vector3;

// Equal colours are still separate materials: rail and trim start with the same grey, fin and
// shirt with the same red. Merging such a pair would tie the axles and handles to the trim's skin,
// or the fins to the shirt's.
struct Paints {
    std::shared_ptr<vv::Material> frame = vv::Material::create(Color::fromBytes(196, 120, 52));
    std::shared_ptr<vv::Material> rail = vv::Material::create(Color::fromBytes(70, 74, 82));
    // The skins' three paints: each dresses only its own parts (see SkinManager).
    std::shared_ptr<vv::Material> trim = vv::Material::create(Color::fromBytes(70, 74, 82));
    std::shared_ptr<vv::Material> fin = vv::Material::create(Color::fromBytes(220, 50, 45));
    std::shared_ptr<vv::Material> tyre = vv::Material::create(Color::fromBytes(30, 30, 34));
    std::shared_ptr<vv::Material> hub = vv::Material::create(Color::fromBytes(205, 205, 212));
    // The same grey as the controller's colour for power level 0. The nose shares this paint with
    // the rocket's body; nozzle and fins have their own.
    std::shared_ptr<vv::Material> rocket = vv::Material::create(Color::fromBytes(150, 150, 160));
    std::shared_ptr<vv::Material> nozzle = vv::Material::create(Color::fromBytes(45, 45, 50));
    std::shared_ptr<vv::Material> shirt = vv::Material::create(Color::fromBytes(220, 50, 45));
    std::shared_ptr<vv::Material> trousers = vv::Material::create(Color::fromBytes(45, 70, 150));
    std::shared_ptr<vv::Material> skin = vv::Material::create(Color::fromBytes(240, 196, 160));
    std::shared_ptr<vv::Material> helmet = vv::Material::create(Color::fromBytes(250, 210, 40));
    std::shared_ptr<vv::Material> eye = vv::Material::create(Color::fromBytes(25, 25, 30));
};

// Shared meshes of the primitive kinds, made once.
const std::shared_ptr<vv::Mesh>& mesh(vv::PrimitiveType type) {
    thread_local std::array<std::shared_ptr<vv::Mesh>, 5> meshes; // with the thread's engine
    // The enum's value is the index, so a kind used here must be numbered 0 to 4. The slot is
    // filled at the first request, and later parts of that kind get the same mesh.
    auto& m = meshes[static_cast<size_t>(type)];
    if (!m) m = vv::primitives::make(type);
    return m;
}

// A visible part: a primitive at a local pose and scale under parent.
GameObject& part(vv::Scene& scene, GameObject& parent, std::string name, vv::PrimitiveType type, Vector3 position,
                 Vector3 size, const std::shared_ptr<vv::Material>& paint, Vector3 euler = {}) {
    GameObject& o = scene.createObject(std::move(name), &parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    // The scale acts before the rotation, along the primitive's own axes. A cylinder is 2 m tall,
    // so y is half its length: a tyre's 0.09 makes it 0.18 m wide, while x and z are full
    // diameters.
    o.transform().setLocalScale(size);
    o.addComponent<vv::MeshFilter>().mesh = mesh(type);
    o.addComponent<vv::MeshRenderer>().setSharedMaterial(paint);
    return o;
}

// A cylinder lying along the cart's Z axis (the primitive stands along Y, 2 m tall).
GameObject& rod(vv::Scene& scene, GameObject& parent, std::string name, Vector3 from, Vector3 to, float thickness,
                const std::shared_ptr<vv::Material>& paint) {
    // The two ends must differ: equal ends leave no direction to turn the cylinder to.
    const Vector3 along = to - from;
    GameObject& o = scene.createObject(std::move(name), &parent);
    o.transform().setLocalPosition((from + to) * 0.5f);
    o.transform().setLocalRotation(vv::Quaternion::fromToRotation(Vector3::up(), along.normalized()));
    // Half the length, because the cylinder is 2 m tall at scale 1. A thigh goes 0.07 up and 0.4
    // forward, about 0.406 m, so its y scale is about 0.203.
    o.transform().setLocalScale({thickness, along.length() * 0.5f, thickness});
    o.addComponent<vv::MeshFilter>().mesh = mesh(vv::PrimitiveType::Cylinder);
    o.addComponent<vv::MeshRenderer>().setSharedMaterial(paint);
    return o;
}

// Unlit and additive: particles add their colour to what is behind them, so the jet is brightest
// where they overlap, whatever the scene's lamps do. The untyped pointer still shares ownership of
// the material and will destroy it correctly.
std::shared_ptr<void> glow(Color color) {
    auto m = vv::Material::create(color, vv::MaterialShader::Unlit);
    m->transparent = true;
    m->blend = vv::BlendMode::Additive;
    return m;
}

vv::ParticleSystem& flame(vv::Scene& scene, GameObject& cart) {
    GameObject& o = scene.createObject("Flame", &cart);
    // At the rocket's nozzle, blowing backwards (the cart's −Z); in the rocket's own space, so
    // the jet stays on the nozzle at any speed.
    o.transform().setLocalPosition({0, 0.42f, -1.26f});
    o.transform().setLocalEulerAngles({0, 180, 0});
    auto& p = o.addComponent<vv::ParticleSystem>();
    // Together with the speed this sets the jet's length: from 6 × 0.12 = 0.72 m to 9 × 0.22 =
    // 1.98 m. At 160 particles a second, some 19 to 35 are alive at once.
    p.main.startLifetime = vv::ParticleValue(0.12f, 0.22f);
    p.main.startSpeed = vv::ParticleValue(6, 9);
    p.main.startSize = vv::ParticleValue(0.3f, 0.5f);
    p.main.startColor = vv::ParticleColor(Color{1, 0.85f, 0.35f, 1}, Color{1, 0.4f, 0.1f, 1});
    p.main.simulationSpace = vv::ParticleSpace::Local;
    p.emission.rateOverTime = 160;
    p.shape.type = vv::ParticleShapeType::Cone;
    p.shape.angleDegrees = 10;
    p.shape.radius = 0.08f;
    p.sizeOverLifetime.enabled = true;
    // Each particle shrinks steadily to 15 % of its first size, so one of 0.5 m ends at 0.075 m
    // and the jet tapers.
    p.sizeOverLifetime.size = vv::ParticleValue::curve(vv::AnimationCurve::linear(0, 1, 1, 0.15f));
    p.material = glow(Color{1, 0.55f, 0.15f, 1});
    o.setActive(false); // lit only while boosting
    return p;
}

// One brake's spray, `side` being the x of its rear wheel. It sits at -0.4 + 0.03 = -0.37, which
// is 3 cm above flat ground while the cart rests. Unlike the flame, its object stays active and it
// waits to be played.
vv::ParticleSystem& sparks(vv::Scene& scene, GameObject& cart, std::string name, float side) {
    GameObject& o = scene.createObject(std::move(name), &cart);
    // Where a rear tyre meets the ground, spraying back and up.
    o.transform().setLocalPosition({side, -kRestHeight + 0.03f, -kWheelBase * 0.5f});
    o.transform().setLocalEulerAngles({-35, 180, 0});
    auto& p = o.addComponent<vv::ParticleSystem>();
    // A short burst that does not loop: 0.1 s at 120 a second gives about 12 sparks for each play.
    p.main.durationSeconds = 0.1f;
    p.main.loop = false;
    p.main.playOnAwake = false;
    p.main.startLifetime = vv::ParticleValue(0.2f, 0.4f);
    p.main.startSpeed = vv::ParticleValue(2, 5);
    p.main.startSize = 0.08f;
    p.main.startColor = vv::ParticleColor(Color{1, 0.95f, 0.5f, 1}, Color{1, 0.6f, 0.15f, 1});
    p.main.gravityModifier = 1;
    // World space leaves the sparks behind where they flew off, while the flame's particles travel
    // with the cart.
    p.main.simulationSpace = vv::ParticleSpace::World;
    p.emission.rateOverTime = 120;
    p.shape.type = vv::ParticleShapeType::Cone;
    p.shape.angleDegrees = 20;
    p.shape.radius = 0.03f;
    p.material = glow(Color{1, 0.8f, 0.3f, 1});
    return p;
}

// Makes two siblings under the cart: an object with the wheel collider, and a visible wheel whose
// WheelVisual is pointed at that collider. The sign of `at.x` decides which face of the tyre gets
// the hub and spoke.
vv::WheelCollider& wheel(vv::Scene& scene, GameObject& cart, const Paints& paint, const std::string& name, Vector3 at) {
    GameObject& o = scene.createObject(name, &cart);
    o.transform().setLocalPosition(at);
    auto& w = o.addComponent<vv::WheelCollider>();
    w.setRadius(kWheelRadius);
    w.setSuspensionDistance(kSuspensionTravel);
    w.setSuspensionSpring({40000, 4000, 0.5f});
    w.setWheelMass(15);
    // A little rolling resistance: a cart left to coast slows down and, on an empty bar, stalls.
    w.setBrakeTorque(kRollingResistance);

    GameObject& shown = scene.createObject(name + "Visual", &cart);
    // Half the travel, 0.15 m, below the mount. With the radius of 0.25 the tyre's lowest point is
    // at -0.4, which matches kRestHeight; change these three constants together or the tyres float
    // or sink.
    shown.transform().setLocalPosition(at + Vector3{0, -kSuspensionTravel * 0.5f, 0});
    shown.addComponent<WheelVisual>().wheel = &w;
    const float d = kWheelRadius * 2;
    // The quarter turn about Z lays the upright cylinder across the cart, so that its axis is the
    // axle.
    part(scene, shown, "Tyre", vv::PrimitiveType::Cylinder, {}, {d, 0.09f, d}, paint.tyre, {0, 0, 90});
    // The hub and a spoke make the spin visible.
    const float outward = at.x > 0 ? 1.0f : -1.0f;
    // The tyre's face is 0.09 from its middle; the hub reaches 0.05 + 0.05 = 0.1 and the spoke
    // 0.11, so both stand out on the outer side instead of being buried in the tyre.
    part(scene, shown, "Hub", vv::PrimitiveType::Cylinder, {outward * 0.05f, 0, 0}, {d * 0.55f, 0.05f, d * 0.55f},
         paint.hub, {0, 0, 90});
    part(scene, shown, "Spoke", vv::PrimitiveType::Cube, {outward * 0.1f, 0, 0}, {0.02f, d * 0.9f, 0.07f}, paint.tyre);
    return w;
}

void frameParts(vv::Scene& scene, GameObject& cart, const Paints& paint) {
    GameObject& frame = scene.createObject("Frame", &cart);
    frame.setTag("dravo");
    // A sled rather than a brick: the underside turns up at both ends and slides, so a kicker
    // met at speed lifts the nose instead of stopping the cart dead.
    vv::CollisionMesh hull;
    // Six outline points at x -0.45 become vertices 0 to 5, and the same six at 0.45 become 6 to
    // 11. The pairs are written as (z, y), hence the swap when a vertex is pushed.
    for (float x : {-0.45f, 0.45f})
        for (const vv::Vector2 zy : {vv::Vector2{-0.85f, 0.15f}, {0.85f, 0.15f}, {0.85f, 0.1f}, {0.5f, -0.05f},
                                     {-0.6f, -0.05f}, {-0.85f, 0.06f}})
            hull.vertices.push_back({x, zy.y, zy.x});
    // Each triangle joins two neighbours on one side to a point on the other, the last being 5, 0,
    // 11. The six use all twelve points but do not close the surface: the collider is convex, so
    // the shape comes from the points' hull.
    for (int i = 0; i < 6; ++i) hull.triangles.insert(hull.triangles.end(), {i, (i + 1) % 6, 6 + i});
    auto& skid = frame.addComponent<vv::MeshCollider>();
    skid.setConvex(true);
    skid.setSharedMesh(std::move(hull));
    // Almost no friction and no bounce, which lets the underside slide over what it touches.
    skid.setMaterial({0.05f, 0.05f, 0.0f});
    part(scene, frame, "Deck", vv::PrimitiveType::Cube, {0, 0.08f, 0}, {0.86f, 0.08f, 1.7f}, paint.frame);
    part(scene, frame, "Nose", vv::PrimitiveType::Cube, {0, 0.1f, 0.86f}, {0.9f, 0.16f, 0.1f}, paint.trim);
    // +X is the cart's left, so the positive side gets the name "Left". lookOf() finds "RailLeft"
    // by that name.
    for (float side : {-0.44f, 0.44f}) {
        const std::string s = side > 0 ? "Left" : "Right";
        part(scene, frame, "Rail" + s, vv::PrimitiveType::Cube, {side, 0.0f, 0}, {0.06f, 0.12f, 1.76f}, paint.trim);
        part(scene, frame, "Axle" + s, vv::PrimitiveType::Cube, {side * 1.12f, -0.06f, 0}, {0.07f, 0.05f, 1.42f},
             paint.rail);
        // The upper end is at x 0.44 × 0.6 = 0.264 and at the handle bar's height and depth,
        // inside the bar's half length of 0.3, so the two meet.
        rod(scene, frame, "Handle" + s, {side * 0.8f, 0.12f, 0.75f}, {side * 0.6f, 0.5f, 0.55f}, 0.04f, paint.rail);
    }
    part(scene, frame, "HandleBar", vv::PrimitiveType::Cylinder, {0, 0.5f, 0.55f}, {0.05f, 0.3f, 0.05f}, paint.rail,
         {0, 0, 90});
    part(scene, frame, "SeatBack", vv::PrimitiveType::Cube, {0, 0.36f, -0.5f}, {0.7f, 0.5f, 0.07f}, paint.frame,
         {-12, 0, 0});
}

// Returns the body alone, which the ride's build gives to the controller. Along Z the body spans
// -1.14 to -0.42: the nose is centred on its front end, and the nozzle, -1.27 to -1.13, overlaps
// its rear. The flame starts at -1.26, so moving the rocket means moving the flame too.
GameObject& rocketParts(vv::Scene& scene, GameObject& cart, const Paints& paint) {
    GameObject& rocket = part(scene, cart, "Rocket", vv::PrimitiveType::Cylinder, {0, 0.42f, -0.78f},
                              {0.3f, 0.36f, 0.3f}, paint.rocket, {90, 0, 0});
    part(scene, cart, "RocketNose", vv::PrimitiveType::Sphere, {0, 0.42f, -0.42f}, {0.3f, 0.3f, 0.36f}, paint.rocket);
    part(scene, cart, "Nozzle", vv::PrimitiveType::Cylinder, {0, 0.42f, -1.2f}, {0.22f, 0.07f, 0.22f}, paint.nozzle,
         {90, 0, 0});
    part(scene, cart, "FinUp", vv::PrimitiveType::Cube, {0, 0.62f, -1.02f}, {0.03f, 0.18f, 0.26f}, paint.fin);
    part(scene, cart, "FinLeft", vv::PrimitiveType::Cube, {0.18f, 0.34f, -1.02f}, {0.16f, 0.03f, 0.26f}, paint.fin,
         {0, 0, -30});
    part(scene, cart, "FinRight", vv::PrimitiveType::Cube, {-0.18f, 0.34f, -1.02f}, {0.16f, 0.03f, 0.26f}, paint.fin,
         {0, 0, 30});
    return rocket;
}

// The rider: torso and head carry the colliders and hit zones; limbs are only drawn.
GameObject& rider(vv::Scene& scene, GameObject& cart, const Paints& paint) {
    // The rider gets no rigid body of his own: he hangs under the cart and moves with it. All
    // positions below are relative to this seat point, not to the cart's origin.
    GameObject& ben = scene.createObject("Ben", &cart);
    ben.setTag("player");
    ben.transform().setLocalPosition(kRiderOffset);

    GameObject& torso = scene.createObject("Torso", &ben);
    torso.setTag("player");
    // The capsule covers heights 0.03 to 0.73 above the seat and the skull's sphere 0.75 to 1.05,
    // so body and head are separate hit zones that do not overlap.
    auto& capsule = torso.addComponent<vv::CapsuleCollider>();
    capsule.setCenter({0, 0.38f, 0});
    capsule.setRadius(0.17f);
    capsule.setHeight(0.7f);
    torso.addComponent<Hitbox>();
    part(scene, torso, "Shirt", vv::PrimitiveType::Cylinder, {0, 0.4f, 0}, {0.36f, 0.27f, 0.3f}, paint.shirt);
    part(scene, torso, "Hips", vv::PrimitiveType::Cube, {0, 0.08f, 0}, {0.36f, 0.14f, 0.3f}, paint.trousers);

    GameObject& head = scene.createObject("Head", &ben);
    head.setTag("player");
    auto& skull = head.addComponent<vv::SphereCollider>();
    skull.setCenter({0, 0.9f, 0.02f});
    skull.setRadius(0.15f);
    head.addComponent<Hitbox>();
    part(scene, head, "Face", vv::PrimitiveType::Sphere, {0, 0.88f, 0.02f}, {0.28f, 0.28f, 0.28f}, paint.skin);
    part(scene, head, "Helmet", vv::PrimitiveType::Sphere, {0, 0.95f, 0}, {0.31f, 0.24f, 0.32f}, paint.helmet);
    for (float side : {-0.06f, 0.06f})
        part(scene, head, side > 0 ? "EyeLeft" : "EyeRight", vv::PrimitiveType::Sphere, {side, 0.9f, 0.15f},
             {0.045f, 0.05f, 0.03f}, paint.eye);

    for (float side : {-0.1f, 0.1f}) {
        const std::string s = side > 0 ? "Left" : "Right";
        // Legs stretched forward along the deck, arms reaching for the handle bar.
        rod(scene, ben, "Thigh" + s, {side, 0.05f, 0.02f}, {side, 0.12f, 0.42f}, 0.12f, paint.trousers);
        rod(scene, ben, "Shin" + s, {side, 0.12f, 0.42f}, {side, 0.0f, 0.78f}, 0.1f, paint.trousers);
        // With the seat 0.15 above the cart's origin, the sole is at 0.02 - 0.05 + 0.15 = 0.12,
        // exactly the top of the deck (0.08 + 0.04).
        part(scene, ben, "Shoe" + s, vv::PrimitiveType::Cube, {side, 0.02f, 0.82f}, {0.1f, 0.1f, 0.14f}, paint.rail);
        rod(scene, ben, "Arm" + s, {side * 2.0f, 0.62f, 0.02f}, {side * 1.6f, 0.38f, 0.68f}, 0.08f, paint.shirt);
        // In the cart's frame the hand is at height 0.36 + 0.15 = 0.51 and depth 0.7 - 0.15 =
        // 0.55, on the handle bar. Moving kRiderOffset or the bar alone pulls them apart.
        part(scene, ben, "Hand" + s, vv::PrimitiveType::Sphere, {side * 1.6f, 0.36f, 0.7f}, {0.08f, 0.08f, 0.08f},
             paint.skin);
    }
    return ben;
}

// Call it once the frame and the rider are built, since it searches for their parts by path.
// Renaming Ben, Torso, Shirt, Frame, Deck or RailLeft means changing the paths here.
CartLook lookOf(GameObject& cart) {
    return {&cart, cart.find("Ben/Torso/Shirt"), cart.find("Frame/Deck"), cart.find("Frame/RailLeft")};
}

// An audio source on a child object of its own, silent until something plays it.
vv::AudioSource& source(vv::Scene& scene, GameObject& parent, std::string name) {
    auto& s = scene.createObject(std::move(name), &parent).addComponent<vv::AudioSource>();
    s.playOnAwake = false;
    return s;
}

} // namespace

// Builds the ride's cart and returns plain pointers into it: they own nothing and are of use only
// while the cart's objects exist.
Cart buildCart(vv::Scene& scene, const CartSettings& settings, const RideSounds& clips) {
    const Paints paint;
    Cart cart;
    GameObject& root = scene.createObject("Dravo");
    cart.root = &root;
    root.setTag("TC");
    root.transform().setPositionAndRotation(settings.position, vv::Quaternion::euler(0, -90, 0));

    auto& body = root.addComponent<vv::Rigidbody>();
    cart.body = &body;
    // The mass goes to the body here, before the stabilizer component is added below.
    body.setMass(settings.mass);
    // Keeps the ride in the world's X-Y plane. The cart is turned by -90 degrees, so its side axis
    // lies along world Z: pitching stays free while yaw and roll are held.
    body.setConstraints(vv::RigidbodyConstraints::FreezePositionZ | vv::RigidbodyConstraints::FreezeRotationX |
                        vv::RigidbodyConstraints::FreezeRotationY);
    // Below the deck: the rider's weight high up would tip the cart over at every bump.
    body.setCenterOfMass({0, -0.1f, 0});
    body.setAngularDrag(3.0f);
    // Landings from high jumps are fast: a swept test keeps the frame from passing through the road.
    body.setCollisionDetectionMode(vv::CollisionDetectionMode::Continuous);

    frameParts(scene, root, paint);
    GameObject& rocket = rocketParts(scene, root, paint);
    cart.ben = &rider(scene, root, paint);
    cart.look = lookOf(root);

    std::vector<vv::Ref<vv::WheelCollider>> wheels;
    const float half = kWheelBase * 0.5f;
    // Entries 0 to 3 are what the air test reads: front left, front right, rear left, rear right.
    wheels.emplace_back(&wheel(scene, root, paint, "WheelFL", {0.55f, 0, half}));
    wheels.emplace_back(&wheel(scene, root, paint, "WheelFR", {-0.55f, 0, half}));
    wheels.emplace_back(&wheel(scene, root, paint, "WheelRL", {0.55f, 0, -half}));
    wheels.emplace_back(&wheel(scene, root, paint, "WheelRR", {-0.55f, 0, -half}));

    // Before the controller: its start shows the stabilizer level this one reads in its own.
    auto& stabilizer = root.addComponent<WheelGroundDetector>();
    cart.stabilizer = &stabilizer;
    stabilizer.isDebug = settings.isDebug;

    auto& controller = root.addComponent<DravoController>();
    cart.controller = &controller;
    controller.isDebug = settings.isDebug;
    // The controller gets a copy of the list, so the order set above is the order it sees.
    controller.wheels = wheels;
    controller.stamina_coef = settings.staminaCoef;
    controller.Ben = cart.ben;
    controller.Rocket = &rocket;
    // One colour per power level 0..5: grey steel, then green, blue, violet, orange and red.
    controller.RocketLevelColors = {Color::fromBytes(150, 150, 160), Color::fromBytes(70, 180, 90),
                                    Color::fromBytes(60, 120, 220),  Color::fromBytes(150, 80, 210),
                                    Color::fromBytes(240, 150, 40),  Color::fromBytes(220, 40, 40)};
    controller.particles = &flame(scene, root);
    // 0.55 and -0.55 are the rear wheels' x positions; if the wheels move, the sparks must follow.
    controller.particles_breaks1 = &sparks(scene, root, "BrakeSparksLeft", 0.55f);
    controller.particles_breaks2 = &sparks(scene, root, "BrakeSparksRight", -0.55f);

    auto& sounds = root.addComponent<DravoSounds>();
    cart.sounds = &sounds;
    // Rocket, wheels, frame and cues each have their own source, so one sound can play over
    // another.
    sounds.aus1 = &source(scene, root, "RocketSound");
    sounds.aus2 = &source(scene, root, "WheelSound");
    sounds.aus3 = &source(scene, root, "FrameSound");
    sounds.aus4 = &source(scene, root, "CueSound");
    sounds.rocket_sound = clips.rocket;
    sounds.wheels_sound = clips.wheels;
    sounds.metal_bend_sound = clips.frame;
    sounds.breaking_sound = clips.brake;
    sounds.win_sound = clips.win;
    sounds.loose_sound = clips.loss;
    sounds.doh = clips.exclamations;

    // The impact zone hugs the frame and the rider but stays above the tyres' contact, so only
    // what the cart bumps into (a rock, a trap, a hard landing) makes a sound.
    GameObject& zone = scene.createObject("HitZone", &root);
    auto& trigger = zone.addComponent<vv::BoxCollider>();
    // A trigger reports overlaps without pushing, so this large box does not change how the cart
    // collides.
    trigger.setIsTrigger(true);
    trigger.setCenter({0, 0.55f, 0});
    // The box reaches from 0.55 - 0.75 = -0.2 to 1.3 in height. Its bottom is 0.2 m above flat
    // ground at rest, and its top clears the helmet, which ends at about 1.22.
    trigger.setSize({1.2f, 1.5f, 2.1f});
    auto& hit = zone.addComponent<HitSound>();
    cart.hitSound = &hit;
    hit.hitSound = clips.impact;
    hit.aus = &zone.addComponent<vv::AudioSource>();
    hit.aus->playOnAwake = false;
    return cart;
}

CartLook buildCartModel(vv::Scene& scene, GameObject& parent) {
    const Paints paint;
    // Unlike the ride's root, this one gets no "TC" tag; the frame and the rider still carry the
    // tags their helpers set.
    GameObject& root = scene.createObject("Dravo", &parent);
    frameParts(scene, root, paint);
    rocketParts(scene, root, paint);
    rider(scene, root, paint);
    const float d = kWheelRadius * 2;
    // Plain tyres stand at the same mid-travel height as the ride's, without wheel colliders, hubs
    // or spokes, because nothing here turns them.
    for (float x : {0.55f, -0.55f})
        for (float z : {kWheelBase * 0.5f, -kWheelBase * 0.5f})
            part(scene, root, "Tyre", vv::PrimitiveType::Cylinder, {x, -kSuspensionTravel * 0.5f, z}, {d, 0.09f, d},
                 paint.tyre, {0, 0, 90});
    // Only to be looked at: no collider, no hit zone.
    std::vector<GameObject*> open{&root};
    // Walks the whole tree from the root with a list of objects still to visit, since the
    // colliders and hit zones sit at different depths.
    while (!open.empty()) {
        GameObject* o = open.back();
        open.pop_back();
        // Destroyed at once, so the model is already without colliders when this function returns.
        for (vv::Collider* c : o->getComponents<vv::Collider>()) scene.engine().destroyImmediate(*c);
        for (Hitbox* h : o->getComponents<Hitbox>()) scene.engine().destroyImmediate(*h);
        for (GameObject* child : o->children()) open.push_back(child);
    }
    // Only components were removed above, so the named objects are still there for the lookup.
    return lookOf(root);
}

} // namespace velvane::content::cart
