/*
 * Builds the props of a road module as child objects in code: a MeshBuilder collects coloured
 * shapes, addMeshObject hangs the result on a child, and colliders and ride components are added
 * next to it. Pickups, pads, the finish line and layer switches use triggers, while the rock,
 * hammer, pusher and crates have solid colliders. The posts, gantry and gate are drawn only and
 * have no collider. The moving traps are kinematic bodies, so contacts do not displace them,
 * whereas the crates are ordinary dynamic bodies.
 */
#include "content/track/TrackProps.h"

#include <cmath>
#include <vector>

#include "content/track/MeshBuilder.h"
#include "content/track/RoadMesh.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "ride/BoostArea.h"
#include "ride/Collectable.h"
#include "ride/LoopLayerSwitch.h"
#include "ride/PendulumSwing.h"
#include "ride/SaveTransformForGravityObjects.h"
#include "ride/TrapPushDelay.h"

namespace velvane::content::track {

using ride::BoostArea;
using ride::Collectable;
using ride::CollectableType;
using ride::PendulumSwing;
using ride::SaveTransformForGravityObjects;
using ride::TrapPushDelay;
using vv::Color;
using vv::GameObject;
using vv::Vector2;
using vv::Vector3;

namespace {

constexpr float kPostZ = 1.85f; // posts stand just outside the road's edges
constexpr float kRiderHeight = 1.3f;

// The scene owns the new object; the reference returned is for adding components. The position is
// relative to the parent, so a prop keeps its place in the module wherever the module is put.
GameObject& child(GameObject& parent, const char* name, Vector3 localPosition) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    return o;
}

vv::BoxCollider& addTrigger(GameObject& o, Vector3 center, Vector3 size) {
    auto& box = o.addComponent<vv::BoxCollider>();
    box.setCenter(center);
    box.setSize(size);
    box.setIsTrigger(true);
    return box;
}

vv::CollisionMesh collisionOf(const MeshBuilder& b) { return {b.positions(), b.triangles()}; }

// Lays along × across tiles from corner, coloured alternately by the parity of i + j. The two axes
// must be perpendicular unit vectors along coordinate axes, in either direction.
void checker(MeshBuilder& b, Vector3 corner, float cell, int along, int across, float thickness, Vector3 alongAxis,
             Vector3 acrossAxis) {
    const Vector3 span{std::fabs(alongAxis.x + acrossAxis.x), std::fabs(alongAxis.y + acrossAxis.y),
                       std::fabs(alongAxis.z + acrossAxis.z)};
    // The cell size goes on the two board axes and the thickness on the third. With left and up, a
    // cell of 0.3 and a thickness of 0.05, span is (1, 1, 0) and the tile measures 0.3 × 0.3 ×
    // 0.05.
    const Vector3 size = Vector3{1, 1, 1} * thickness + span * (cell - thickness);
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < across; ++j) {
            const Color c = (i + j) % 2 == 0 ? Color{0.08f, 0.08f, 0.08f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
            const Vector3 centre = corner + alongAxis * (cell * (i + 0.5f)) + acrossAxis * (cell * (j + 0.5f));
            b.box(centre, size, c);
        }
}

std::shared_ptr<vv::AudioClip> thump() {
    // A short falling tone with a noisy attack: a piston slamming home.
    constexpr int rate = 22050;
    // A quarter of a second of sound.
    std::vector<float> samples(rate / 4);
    unsigned noise = 12345;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A linear congruential generator with a fixed start, so the noise is the same on every
        // run. Unsigned arithmetic wraps by definition, and the next line maps 15 of its bits to
        // −1 up to just under 1.
        noise = noise * 1103515245u + 12345u;
        const float n = static_cast<float>((noise >> 16) & 0x7fff) / 16384.0f - 1.0f;
        // The pitch is the rate of change of the phase, 90 − 240t, so it falls from 90 Hz to 30 Hz
        // over the quarter second.
        const float tone = std::sin(2 * vv::mathf::kPi * (90 - 120 * t) * t);
        // The weights 0.7 and 0.3 add up to 1, so a sample cannot leave −1..1. The noise has its
        // own faster decay and is soon gone, while the whole sound has dropped to about 5 % at the
        // end.
        samples[i] = (0.7f * tone + 0.3f * n * std::exp(-30 * t)) * std::exp(-12 * t);
    }
    return vv::AudioClip::generate("pusher", samples, rate);
}

} // namespace

KitMaterials makeKitMaterials() {
    KitMaterials kit;
    kit.painted = vv::Material::create(Color::white());
    kit.painted->name = "Track";
    kit.glow = vv::Material::create(Color::white());
    kit.glow->name = "TrackGlow";
    kit.glow->emissionColor = {0.25f, 0.25f, 0.2f, 1};
    return kit;
}

GameObject& addMeshObject(GameObject& parent, const char* name, Vector3 localPosition, std::shared_ptr<vv::Mesh> mesh,
                          std::shared_ptr<vv::Material> material) {
    GameObject& o = child(parent, name, localPosition);
    o.addComponent<vv::MeshFilter>().mesh = std::move(mesh);
    o.addComponent<vv::MeshRenderer>().setSharedMaterial(std::move(material));
    return o;
}

void addCoin(GameObject& module, const KitMaterials& kit, float x) {
    GameObject& coin = child(module, "CoinPickup", {x, 0, 0});
    // Reaches from 0.2 to 2.4 m above the road and 1.3 m to either side. The trigger sits on the
    // coin object itself, beside its Collectable, and the mesh is a separate child.
    addTrigger(coin, {0, kRiderHeight, 0}, {1.2f, 2.2f, 2.6f});
    coin.addComponent<Collectable>().type = CollectableType::Coin;
    MeshBuilder b;
    b.disc({0, 0, 0}, 0.36f, 0.1f, {0.85f, 0.6f, 0.1f, 1}, {1.0f, 0.83f, 0.2f, 1});
    // The inner disc is slightly thicker than the outer one, so its faces stand out instead of
    // coinciding with those behind them.
    b.disc({0, 0, 0}, 0.22f, 0.12f, {0.95f, 0.7f, 0.15f, 1}, {0.95f, 0.7f, 0.15f, 1});
    addMeshObject(coin, "coinMesh", {0, kRiderHeight, 0}, b.build("Coin"), kit.glow);
}

void addPowerCell(GameObject& module, const KitMaterials& kit, float x) {
    GameObject& cell = child(module, "PowerCell", {x, 0, 0});
    addTrigger(cell, {0, kRiderHeight, 0}, {1.2f, 2.2f, 2.6f});
    cell.addComponent<Collectable>().type = CollectableType::Power;
    MeshBuilder b;
    // The three columns stack without gaps: the body ends at −0.32 + 0.56 = 0.24, where the dark
    // cap starts, and the cap ends at 0.30, where the terminal starts.
    b.column({0, -0.32f, 0}, 0.2f, 0.56f, {0.2f, 0.85f, 0.4f, 1});
    b.column({0, 0.24f, 0}, 0.21f, 0.06f, {0.1f, 0.1f, 0.1f, 1});
    b.column({0, 0.30f, 0}, 0.08f, 0.08f, {0.75f, 0.75f, 0.75f, 1});
    addMeshObject(cell, "powerMesh", {0, kRiderHeight, 0}, b.build("PowerCell"), kit.glow);
}

// xStart must be greater than xEnd, because the road runs towards −x and the length is their
// difference. The pad's origin is halfway between them, so mesh and trigger are both centred on
// it. BoostArea serves both kinds of pad and tells them apart by debust.
void addPad(GameObject& module, const KitMaterials& kit, float xStart, float xEnd, bool throwBack) {
    const float length = xStart - xEnd;
    GameObject& pad = child(module, throwBack ? "ThrowBackPad" : "BoostPad", {(xStart + xEnd) * 0.5f, 0, 0});
    addTrigger(pad, {0, 1.35f, 0}, {length, 2.5f, 2.6f});
    pad.addComponent<BoostArea>().debust = throwBack;
    const Color base = throwBack ? Color{0.9f, 0.25f, 0.1f, 1} : Color{0.1f, 0.75f, 0.95f, 1};
    const Color arrow = throwBack ? Color{1.0f, 0.85f, 0.2f, 1} : Color{0.9f, 1.0f, 1.0f, 1};
    MeshBuilder b;
    b.box({0, 0.015f, 0}, {length, 0.03f, 2.4f}, base);
    // Chevrons pointing the way the zone sends the cart: along the road, towards −x.
    constexpr float top = 0.035f;
    // One chevron a metre, each made of two mirrored halves. A 4 m pad gets four, at 1.4, 0.4,
    // −0.6 and −1.6; a pad of 0.9 m or less gets none.
    for (float cx = length * 0.5f - 0.6f; cx > -length * 0.5f + 0.3f; cx -= 1.0f)
        for (float side : {-1.0f, 1.0f})
            b.face({cx - 0.2f, top, side * 0.05f}, {cx + 0.25f, top, side * 0.8f}, {cx, top, side * 0.8f},
                   {cx - 0.45f, top, side * 0.05f}, Vector3::up(), arrow);
    addMeshObject(pad, "padMesh", {}, b.build("Pad"), kit.glow);
}

void addFinishGate(GameObject& module, const KitMaterials& kit, float x) {
    MeshBuilder b;
    for (float z : {-kPostZ, kPostZ}) b.column({0, 0, z}, 0.12f, 4.4f, {0.92f, 0.92f, 0.92f, 1});
    // The banner between the posts: two rows from 3.6 to 4.2 m high, thirteen tiles across the
    // road.
    checker(b, {-0.1f, 3.6f, -kPostZ}, 0.3f, 2, 13, 0.2f, Vector3::up(), Vector3::forward());
    // A chequered board on the far post faces the camera that rides along on the +z side.
    checker(b, {1.2f, 2.7f, -kPostZ - 0.1f}, 0.3f, 8, 5, 0.05f, Vector3::left(), Vector3::up());
    // The line on the road is centred on the surface, so half of its 1 cm thickness shows above
    // it.
    checker(b, {0.3f, 0.0f, -1.5f}, 0.3f, 2, 10, 0.01f, Vector3::left(), Vector3::forward());
    addMeshObject(module, "gate", {x, 0, 0}, b.build("FinishGate"), kit.painted);
    // The trigger has an object of its own, so the "finish" tag marks the crossing zone and not
    // the visible gate.
    GameObject& line = child(module, "FinishLine", {x, 0, 0});
    line.setTag("finish");
    addTrigger(line, {0, 2.2f, 0}, {1.0f, 4.0f, 3.0f});
}

void addStartPosts(GameObject& module, const KitMaterials& kit, float x) {
    MeshBuilder b;
    for (float z : {-kPostZ, kPostZ}) {
        b.column({0, 0, z}, 0.08f, 2.6f, {0.9f, 0.9f, 0.9f, 1});
        // The flag starts inside the post's radius, at −0.05, and points down the road to −0.65.
        b.box({-0.35f, 2.35f, z}, {0.6f, 0.4f, 0.04f}, {0.2f, 0.8f, 0.3f, 1});
    }
    addMeshObject(module, "startPosts", {x, 0, 0}, b.build("StartPosts"), kit.painted);
}

void addRock(GameObject& module, const KitMaterials& kit, float x, float y, float height) {
    // A lumpy dome: a half ellipse with uneven radii, flat underneath.
    const float radii[] = {1.0f, 0.92f, 1.05f, 0.95f, 1.0f, 0.9f, 1.0f};
    std::vector<Vector2> outline;
    const int n = static_cast<int>(std::size(radii));
    for (int i = 0; i < n; ++i) {
        // Seven points in steps of 30° from 0 to 180°. Both ends have a sine of practically 0,
        // which puts the base at y. For a height of 1 the base runs from 1.1 to −1.1 and the
        // middle point, with radius 0.95, is the top at 0.95.
        const float a = vv::mathf::kPi * static_cast<float>(i) / (n - 1);
        outline.push_back({std::cos(a) * height * 1.1f * radii[i], std::sin(a) * height * radii[i]});
    }
    MeshBuilder b;
    b.prism(outline, -1.2f, 1.2f, {0.46f, 0.44f, 0.41f, 1}, {0.55f, 0.52f, 0.48f, 1});
    GameObject& rock = addMeshObject(module, "rock", {x, y, 0}, b.build("Rock"), kit.painted);
    auto& collider = rock.addComponent<vv::MeshCollider>();
    collider.setSharedMesh(collisionOf(b));
    // The radii vary so little that the outline has no dents, so a convex hull follows the visible
    // shape.
    collider.setConvex(true);
}

// The hammer object sits at the pivot and carries the body and the swing, with arm and head as its
// children. Turning that one object therefore moves both meshes and both colliders. The gantry is
// a separate child of the module and stays still.
void addHammer(GameObject& module, const KitMaterials& kit, float x, float phase) {
    constexpr float pivotHeight = 7.0f;
    // One post on the far side and a beam over the road, so nothing stands between the
    // camera (on the +z side) and the cart.
    MeshBuilder gantry;
    const float postZ = -kPostZ - 0.2f;
    // Starts at the underside of the road slab and ends 0.3 m above the pivot, hence the slab's
    // thickness in the height.
    gantry.column({0, -kRoadThickness, postZ}, 0.15f, pivotHeight + 0.3f + kRoadThickness, {0.35f, 0.35f, 0.38f, 1});
    // The beam spans from the post at −2.05 to 0.6 in z, just past the middle of the road; centre
    // and length both follow from those two ends.
    gantry.box({0, pivotHeight + 0.2f, (postZ + 0.6f) * 0.5f}, {0.35f, 0.35f, 0.6f - postZ}, {0.3f, 0.3f, 0.33f, 1});
    addMeshObject(module, "gantry", {x, 0, 0}, gantry.build("Gantry"), kit.painted);

    GameObject& hammer = child(module, "hammer", {x, pivotHeight, 0});
    auto& body = hammer.addComponent<vv::Rigidbody>();
    body.setMass(300);
    body.setIsKinematic(true);
    body.setUseGravity(false);
    hammer.addComponent<PendulumSwing>().phase = phase;

    MeshBuilder arm;
    arm.box({0, -2.45f, 0}, {0.18f, 4.9f, 0.18f}, {0.55f, 0.55f, 0.58f, 1});
    GameObject& armObject = addMeshObject(hammer, "arm", {}, arm.build("HammerArm"), kit.painted);
    auto& armBox = armObject.addComponent<vv::BoxCollider>();
    armBox.setCenter({0, -2.45f, 0});
    armBox.setSize({0.18f, 4.9f, 0.18f});

    MeshBuilder head;
    head.box({0, 0, 0}, {1.2f, 0.9f, 1.6f}, {0.25f, 0.25f, 0.28f, 1});
    // A painted band, 2 cm larger than the head so that it shows on its sides.
    head.box({0, 0, 0}, {1.22f, 0.25f, 1.62f}, {0.85f, 0.15f, 0.1f, 1});
    // The head reaches from 4.85 to 5.75 m below the pivot and so overlaps the end of the 4.9 m
    // arm. Hanging straight down, it clears the road by 7 − 5.75 = 1.25 m.
    GameObject& headObject = addMeshObject(hammer, "head", {0, -5.3f, 0}, head.build("HammerHead"), kit.painted);
    headObject.addComponent<vv::BoxCollider>().setSize({1.2f, 0.9f, 1.6f});
}

void addPusher(GameObject& module, const KitMaterials& kit, float x) {
    // At rest the wedge lies just under the surface; raised it reaches from the road up to
    // kPusherRise over 4 m, its low end towards the oncoming cart.
    const std::vector<Vector2> outline{{2.0f, -kPusherRise - 0.02f}, {-2.0f, -0.02f}, {-2.0f, -kPusherRise - 0.02f}};
    MeshBuilder b;
    b.prism(outline, -1.35f, 1.35f, {0.95f, 0.75f, 0.1f, 1}, {0.15f, 0.15f, 0.15f, 1});
    GameObject& pusher = addMeshObject(module, "pusher", {x, 0, 0}, b.build("PusherWedge"), kit.painted);
    auto& body = pusher.addComponent<vv::Rigidbody>();
    body.setMass(500);
    body.setIsKinematic(true);
    body.setUseGravity(false);
    pusher.addComponent<vv::MeshCollider>().setSharedMesh(collisionOf(b));

    auto clip = std::make_shared<vv::AnimationClip>("push");
    // Up in 0.25 s, held until 0.8 s and down again by 1.2 s. The values are local heights, not
    // offsets, and match the wedge's resting height of 0. The last key must return to 0, because
    // the idle state has no clip to bring the wedge down.
    clip->setCurve(vv::AnimatedChannel::LocalPositionY,
                   vv::AnimationCurve({{0, 0, 0, 0}, {0.25f, kPusherRise, 0, 0}, {0.8f, kPusherRise, 0, 0}, {1.2f, 0, 0, 0}}));
    auto& animator = pusher.addComponent<vv::Animator>();
    animator.addState({"idle", nullptr, 1, false});
    animator.addState({"push", clip, 1, false});
    animator.addTransition({"", "push", {{"push", vv::AnimatorConditionKind::Trigger}}, false, 1});
    // Needs no trigger: the wedge goes back to idle once the push has played to its end, ready for
    // the next one.
    animator.addTransition({"push", "idle", {}, true, 1});

    auto& source = pusher.addComponent<vv::AudioSource>();
    source.playOnAwake = false;
    auto& trap = pusher.addComponent<TrapPushDelay>();
    trap.time_min = 1.0f;
    trap.time_max = 2.5f;
    // Taken from the clip, so the trap's timing follows when the curve above is changed.
    trap.animation_lenght = clip->length();
    trap.sound1 = thump();
}

void addLayerSwitch(GameObject& module, Vector3 center, Vector3 size, int cartLayer) {
    GameObject& zone = child(module, "LayerSwitch", center);
    addTrigger(zone, {}, size);
    zone.addComponent<ride::LoopLayerSwitch>().cartLayer = cartLayer;
}

void addCrates(GameObject& module, const KitMaterials& kit, float x) {
    constexpr float size = 0.5f;
    MeshBuilder b;
    b.box({}, {size, size, size}, {0.62f, 0.42f, 0.22f, 1});
    // Trim along the edges, 1 cm larger than the crate so that it shows. The collider below keeps
    // the plain 0.5 m cube.
    for (float s : {-1.0f, 1.0f}) {
        b.box({0, s * (size * 0.5f - 0.03f), 0}, {size + 0.01f, 0.06f, size + 0.01f}, {0.45f, 0.3f, 0.15f, 1});
        b.box({s * (size * 0.5f - 0.03f), 0, 0}, {0.06f, size + 0.01f, size + 0.01f}, {0.45f, 0.3f, 0.15f, 1});
    }
    auto mesh = b.build("Crate");
    // x is in metres and y is the row: three crates, then two over the gaps between them, then one
    // on top. The six share one mesh.
    const Vector3 spots[] = {{-0.56f, 0, 0}, {0, 0, 0}, {0.56f, 0, 0}, {-0.28f, 1, 0}, {0.28f, 1, 0}, {0, 2, 0}};
    for (Vector3 s : spots) {
        GameObject& crate =
            addMeshObject(module, "crate", {x + s.x, size * 0.5f + s.y * (size + 0.005f) + 0.005f, -1.0f}, mesh, kit.painted);
        crate.addComponent<vv::BoxCollider>().setSize({size, size, size});
        auto& body = crate.addComponent<vv::Rigidbody>();
        body.setMass(6);
        crate.addComponent<SaveTransformForGravityObjects>();
    }
}

} // namespace velvane::content::track
