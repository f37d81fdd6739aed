#include "content/track/ModuleCatalogue.h"

#include <memory>

#include "content/track/MeshBuilder.h"
#include "content/track/Profile.h"
#include "content/track/RoadMesh.h"
#include "content/track/TrackProps.h"
#include "platform/core/Engine.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"

namespace content::track {

using vv::GameObject;
using vv::Quaternion;
using vv::Vector2;
using vv::Vector3;

namespace {

// Adds the road slab drawn from the profile and the two sockets at its ends.
void finishModule(GameObject& root, const KitMaterials& kit, const Profile& profile, const RoadStyle& style = {}) {
    if (profile.length() > 0) {
        MeshBuilder visual;
        vv::CollisionMesh surface;
        addRoad(profile, style, visual, surface);
        GameObject& slab = addMeshObject(root, "surface", {}, visual.build(root.name().c_str()), kit.painted);
        slab.addComponent<vv::MeshCollider>().setSharedMesh(std::move(surface));
    }
    GameObject& sockets = root.scene().createObject("Sockets", &root);
    GameObject& entry = root.scene().createObject("entry", &sockets);
    entry.transform().setLocalRotation(Quaternion::lookRotation(Vector3::right(), Vector3::up()));
    GameObject& exit = root.scene().createObject("exit", &sockets);
    const Vector2 end = profile.end(), t = profileTangent(profile.endPitch()), n = profileNormal(profile.endPitch());
    exit.transform().setLocalPosition({end.x, end.y, 0});
    exit.transform().setLocalRotation(Quaternion::lookRotation({t.x, t.y, 0}, {n.x, n.y, 0}));
}

void flat(GameObject& root, const KitMaterials& kit, float length) {
    finishModule(root, kit, Profile().straight(length));
}

void startPiece(GameObject& root, const KitMaterials& kit) { flat(root, kit, 12); }

void secondStartPiece(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 6);
    addStartPosts(root, kit, -1);
}

void straight(GameObject& root, const KitMaterials& kit) { flat(root, kit, 10); }
void flatShort(GameObject& root, const KitMaterials& kit) { flat(root, kit, 4); }

// Bends: they end on a slope, so what follows climbs or falls until the opposite bend.
void rampUp(GameObject& root, const KitMaterials& kit) { finishModule(root, kit, Profile().straight(1).arc(15, 14)); }
void rampDown(GameObject& root, const KitMaterials& kit) { finishModule(root, kit, Profile().straight(1).arc(-15, 14)); }

void bump(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, Profile().straight(1).arc(10, 10).arc(-20, 10).arc(10, 10).straight(1));
}

void descent(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, Profile().straight(2).arc(-20, 24).straight(30).arc(20, 24).straight(3));
}

// A kicker, a real gap, and a landing that falls away before it levels out.
void jump(GameObject& root, const KitMaterials& kit, float kickDegrees, float gapMetres, float dropMetres,
          float landingDegrees, float landingMetres) {
    finishModule(root, kit,
                 Profile()
                     .straight(3)
                     .arc(kickDegrees, 10)
                     .gap(gapMetres, -dropMetres, -landingDegrees)
                     .straight(landingMetres)
                     .arc(landingDegrees, 20)
                     .straight(3));
}
void gap(GameObject& root, const KitMaterials& kit) { jump(root, kit, 14, 5, 0.8f, 8, 11); }
void chasm(GameObject& root, const KitMaterials& kit) { jump(root, kit, 18, 9, 1.5f, 10, 14); }

void rock(GameObject& root, const KitMaterials& kit) {
    // A short kicker with a sheer back, then flat ground with a boulder to clear.
    Profile profile;
    profile.straight(3).arc(18, 5).straight(1.6f);
    const Vector2 lip = profile.end();
    profile.gap(0, -lip.y, 0).straight(12);
    RoadStyle style;
    style.solidToFloor = true;
    style.floorY = -kRoadThickness;
    finishModule(root, kit, profile, style);
    addRock(root, kit, lip.x - 2.6f, 0, 0.7f);
}

void hammer(GameObject& root, const KitMaterials& kit) {
    flat(root, kit, 14);
    addHammer(root, kit, -7);
}

void pusher(GameObject& root, const KitMaterials& kit) {
    RoadStyle style;
    style.thickness = kPusherRise + 0.25f;
    finishModule(root, kit, Profile().straight(12), style);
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
    finishModule(root, kit, Profile());
    addCoin(root, kit, 0);
}

void power(GameObject& root, const KitMaterials& kit) {
    finishModule(root, kit, Profile());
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

} // namespace content::track
