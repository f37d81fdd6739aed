#include "content/track/ModuleCatalogue.h"

#include <algorithm>
#include <memory>

#include "content/track/JumpShape.h"
#include "content/track/MeshBuilder.h"
#include "content/track/RoadProfile.h"
#include "content/track/RoadMesh.h"
#include "content/track/TrackProps.h"
#include "platform/core/Engine.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "ride/LoopLayerSwitch.h"
#include "ride/LoopRails.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::content::track {

using vv::GameObject;
using vv::Quaternion;
using vv::Vector2;
using vv::Vector3;

namespace {

snapping::SnapSocket& addSocket(GameObject& holder, const char* name) {
    GameObject& object = holder.scene().createObject(name, &holder);
    snapping::SnapSocket& socket = object.addComponent<snapping::SnapSocket>();
    socket.sharedJoint = trackJoint();
    return socket;
}

// The road slab drawn from the profile, a child "surface" of holder that the wheels ride on.
GameObject& addSlab(GameObject& holder, const KitMaterials& kit, const RoadProfile& profile, const RoadStyle& style) {
    MeshBuilder visual;
    vv::CollisionMesh surface;
    addRoad(profile, style, visual, surface);
    GameObject& slab = addMeshObject(holder, "surface", {}, visual.build(holder.name().c_str()), kit.painted);
    slab.addComponent<vv::MeshCollider>().setSharedMesh(std::move(surface));
    return slab;
}

// Makes the module a piece and puts the two sockets at the ends of the profile.
void makePiece(GameObject& root, const RoadProfile& profile) {
    root.addComponent<snapping::SnapPiece>();
    GameObject& sockets = root.scene().createObject("Sockets", &root);
    vv::Transform& entry = addSocket(sockets, "entry").transform();
    entry.setLocalRotation(Quaternion::lookRotation(Vector3::right(), Vector3::up()));
    vv::Transform& exit = addSocket(sockets, "exit").transform();
    const Vector2 end = profile.end(), t = profileTangent(profile.endPitch()), n = profileNormal(profile.endPitch());
    exit.setLocalPosition({end.x, end.y, 0});
    exit.setLocalRotation(Quaternion::lookRotation({t.x, t.y, 0}, {n.x, n.y, 0}));
}

// Adds the road slab drawn from the profile, makes the module a piece and puts the two sockets
// at its ends.
void finishModule(GameObject& root, const KitMaterials& kit, const RoadProfile& profile, const RoadStyle& style = {}) {
    if (profile.length() > 0) addSlab(root, kit, profile, style);
    makePiece(root, profile);
}

void flat(GameObject& root, const KitMaterials& kit, float length) {
    finishModule(root, kit, RoadProfile().straight(length));
}

void startPiece(GameObject& root, const KitMaterials& kit) { flat(root, kit, 12); }

void secondStartPiece(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 6);
    addStartPosts(root, kit, -1);
}

void straight(GameObject& root, const KitMaterials& kit) { flat(root, kit, kStraightLength); }
void flatShort(GameObject& root, const KitMaterials& kit) { flat(root, kit, 4); }

// Bends: they end on a slope, so what follows climbs or falls until the opposite bend.
// The radii keep a cart on the ground over a crest up to about 24 m/s (v² < g × R) and
// spare its springs in a hollow.
void rampUp(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile().straight(1).arc(15, 40));
}
void rampDown(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile().straight(1).arc(-15, 60));
}

void bump(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile().straight(1).arc(8, 30).arc(-16, 40).arc(8, 30).straight(1));
}

void descent(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile().straight(2).arc(-20, 60).straight(22).arc(20, 50).straight(3));
}

// Kicker and landing stand on solid ground down to the level of the road before them.
RoadStyle solidGround() {
    RoadStyle style;
    style.solidToFloor = true;
    return style;
}

void jump(GameObject& root, const KitMaterials& kit, const JumpShape& shape) {
    finishModule(root, kit, jumpProfile(shape), solidGround());
}
void gap(GameObject& root, const KitMaterials& kit) { jump(root, kit, kGapJump); }
void chasm(GameObject& root, const KitMaterials& kit) { jump(root, kit, kChasmJump); }

void rock(GameObject& root, const KitMaterials& kit) {
    // A kicker with a sheer back over a lower floor where a boulder lies: a cart that leaves
    // the lip too slowly (below about 7 m/s) meets the rock; a faster one lands beyond it on
    // a slope that falls away like a jump's landing.
    RoadProfile profile;
    profile.straight(3).arc(15, 12).straight(1.5f);
    const Vector2 lip = profile.end();
    constexpr float drop = 1.1f;
    profile.gap(0, -drop, 0).straight(3).arc(-20, 60).straight(14).arc(20, 50).straight(3);
    finishModule(root, kit, profile, solidGround());
    addRock(root, kit, lip.x - 1.9f, lip.y - drop, 0.85f);
}

void hammer(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 14);
    addHammer(root, kit, -7);
}

// Three hammers in a row, each a quarter of a swing behind the one before: no one pace gets
// under all three, the cart must wait or hurry between them.
void pendulumRow(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 86);
    for (int i = 0; i < 3; ++i) addHammer(root, kit, -13 - 30.0f * i, static_cast<float>(i) / 4);
}

// A loop's bends from its foot round to its foot again: the curve tightens gradually towards
// the top, so the cart's springs are not struck at once, and opens again the same way.
struct LoopBend {
    float degrees, radius;
};
constexpr LoopBend kLoopBends[] = {{10, 20}, {20, 10}, {60, 6}, {180, 4}, {60, 6}, {20, 10}, {10, 20}};

// Draws the loop's bends between two pitches (0 at its foot, 360 back at it).
RoadProfile& loopBends(RoadProfile& profile, float from, float to) {
    float pitch = 0;
    for (const LoopBend& bend : kLoopBends) {
        const float start = std::max(pitch, from), end = std::min(pitch + bend.degrees, to);
        if (end > start) profile.arc(end - start, bend.radius);
        pitch += bend.degrees;
    }
    return profile;
}

// A loop: the road bends up, turns over on a tight circle and comes down again ahead of where
// it went up, so that its way in and way out cross in the cart's plane. The first half (with
// the way in) and the second half (with the way out) lie on two layers that overlap over the
// top; switches before the loop, at its top and after it move the cart from one to the other
// (ride/LoopLayerSwitch), and rails hold the cart on the line (ride/LoopRails). It takes
// about 16 m/s at its foot to come over the top.
void loop(GameObject& root, const KitMaterials& kit) {
    using ride::LoopLayerSwitch;
    constexpr float in = 8, out = 9, overlap = 10;
    RoadStyle style;
    style.underNormal = true;
    const auto wayUp = [&](float pitch) {
        RoadProfile profile;
        return loopBends(profile.straight(in), 0, pitch);
    };
    GameObject& first = root.scene().createObject("firstHalf", &root);
    addSlab(first, kit, wayUp(180 + overlap), style).setLayer(LoopLayerSwitch::kLoopFirstHalf);
    const float startPitch = 180 - overlap;
    const Vector2 start = wayUp(startPitch).end();
    RoadProfile down;
    loopBends(down.gap(-start.x, start.y, startPitch), startPitch, 360).straight(out);
    GameObject& second = root.scene().createObject("secondHalf", &root);
    addSlab(second, kit, down, style).setLayer(LoopLayerSwitch::kLoopSecondHalf);
    RoadProfile whole = wayUp(360);
    makePiece(root, whole.straight(out));

    constexpr float across = kRoadWidth + 0.4f;
    const Vector2 top = wayUp(180).end();
    addLayerSwitch(root, {-in + 1.5f, 1.2f, 0}, {2, 2.4f, across}, LoopLayerSwitch::kCartInLoop);
    addLayerSwitch(root, {top.x, top.y - 1.0f, 0}, {1, 2, across}, LoopLayerSwitch::kCartLeavingLoop);
    addLayerSwitch(root, {whole.end().x + 1.5f, 1.2f, 0}, {2, 2.4f, across}, 0);
    // The rails hold the cart from the foot to the foot.
    auto& rails = root.addComponent<ride::LoopRails>();
    for (const ProfilePoint& point : whole.runs().front())
        if (point.distance >= in && point.distance <= whole.runs().front().back().distance - out)
            rails.line.push_back(point.position);
}

void pusher(GameObject& root, const KitMaterials& kit) {
    RoadStyle style;
    style.thickness = kPusherRise + 0.25f;
    finishModule(root, kit, RoadProfile().straight(12), style);
    addPusher(root, kit, -6);
}

void boost(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 8);
    addPad(root, kit, -2, -6, false);
}

void throwback(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 8);
    addPad(root, kit, -2, -6, true);
}

void crates(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 10);
    addCrates(root, kit, -5);
}

void coin(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile());
    addCoin(root, kit, 0);
}

void power(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, RoadProfile());
    addPowerCell(root, kit, 0);
}

void finish(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 24);
    addFinishGate(root, kit, -6);
}

struct ModuleSpec {
    const char* name;
    void (*build)(GameObject& root, const KitMaterials& kit);
};

constexpr ModuleSpec kModules[] = {
    {kStartPiece, startPiece},
    {kSecondStartPiece, secondStartPiece},
    {"straight", straight},
    {"flatShort", flatShort},
    {"rampUp", rampUp},
    {"rampDown", rampDown},
    {"bump", bump},
    {"descent", descent},
    {"gap", gap},
    {"chasm", chasm},
    {"rock", rock},
    {"hammer", hammer},
    {"pendulumRow", pendulumRow},
    {"loop", loop},
    {"pusher", pusher},
    {"boost", boost},
    {"throwback", throwback},
    {"crates", crates},
    {"Coin", coin},
    {"Power", power},
    {"finish", finish},
};

GameObject* findTemplate(vv::Engine& engine, std::string_view name) {
    for (GameObject* root : engine.templates().rootObjects())
        if (root->name() == name) return root;
    return nullptr;
}

} // namespace

const std::shared_ptr<snapping::SnapJoint>& trackJoint() {
    static const std::shared_ptr<snapping::SnapJoint> joint = std::make_shared<snapping::SelfMatchingJoint>();
    return joint;
}

void registerModuleTemplates(vv::Engine& engine) {
    std::shared_ptr<const KitMaterials> kit;
    for (const ModuleSpec& spec : kModules) {
        if (findTemplate(engine, spec.name)) continue;
        if (!kit) kit = std::make_shared<KitMaterials>(makeKitMaterials());
        GameObject& root = engine.templates().createObject(spec.name);
        spec.build(root, *kit);
    }
}

vv::GameObject* moduleTemplate(vv::Engine& engine, std::string_view name) {
    if (GameObject* found = findTemplate(engine, name)) return found;
    for (const ModuleSpec& spec : kModules)
        if (spec.name == name) {
            registerModuleTemplates(engine);
            return findTemplate(engine, name);
        }
    return nullptr;
}

std::vector<std::string> moduleNames() {
    std::vector<std::string> names;
    for (const ModuleSpec& spec : kModules) names.emplace_back(spec.name);
    return names;
}

} // namespace velvane::content::track
