#include "content/track/ModuleCatalogue.h"

#include <memory>

#include "content/track/MeshBuilder.h"
#include "content/track/RoadProfile.h"
#include "content/track/RoadMesh.h"
#include "content/track/TrackProps.h"
#include "platform/core/Engine.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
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

// Adds the road slab drawn from the profile, makes the module a piece and puts the two sockets
// at its ends.
void finishModule(GameObject& root, const KitMaterials& kit, const RoadProfile& profile, const RoadStyle& style = {}) {
    if (profile.length() > 0) {
        MeshBuilder visual;
        vv::CollisionMesh surface;
        addRoad(profile, style, visual, surface);
        GameObject& slab = addMeshObject(root, "surface", {}, visual.build(root.name().c_str()), kit.painted);
        slab.addComponent<vv::MeshCollider>().setSharedMesh(std::move(surface));
    }
    root.addComponent<snapping::SnapPiece>();
    GameObject& sockets = root.scene().createObject("Sockets", &root);
    vv::Transform& entry = addSocket(sockets, "entry").transform();
    entry.setLocalRotation(Quaternion::lookRotation(Vector3::right(), Vector3::up()));
    vv::Transform& exit = addSocket(sockets, "exit").transform();
    const Vector2 end = profile.end(), t = profileTangent(profile.endPitch()), n = profileNormal(profile.endPitch());
    exit.setLocalPosition({end.x, end.y, 0});
    exit.setLocalRotation(Quaternion::lookRotation({t.x, t.y, 0}, {n.x, n.y, 0}));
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

// A kicker, a real gap, and a long landing that steepens as it goes, so that a cart flying
// off the lip at anything from about 10 to 18 m/s comes down along the road, not onto it.
void jump(GameObject& root, const KitMaterials& kit, float kickDegrees, float gapMetres, float dropMetres,
          float landingDegrees, float landingMetres) {
    constexpr float steepening = 10;
    finishModule(root, kit,
                 RoadProfile()
                     .straight(3)
                     .arc(kickDegrees, 20)
                     .gap(gapMetres, -dropMetres, -landingDegrees)
                     .straight(2)
                     .arc(-steepening, 60)
                     .straight(landingMetres)
                     .arc(landingDegrees + steepening, 50)
                     .straight(3),
                 solidGround());
}
void gap(GameObject& root, const KitMaterials& kit) { jump(root, kit, 10, 4, 0.6f, 12, 22); }
void chasm(GameObject& root, const KitMaterials& kit) { jump(root, kit, 14, 7, 1.0f, 14, 26); }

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
