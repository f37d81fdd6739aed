/*
 * Checks the module templates that roads are built from: their sockets, their snapping parts and
 * the ride components that give each kind its effect. The fixture registers the templates in a
 * fresh engine, and the tests either inspect a template directly or clone it into the scene to
 * snap or run it. Tests that step physics make a PhysicsWorld of their own first. The shared
 * geometry is that a road runs towards −x, with the entry at the module's origin and the exit
 * leading to the next piece.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/track/ModuleCatalogue.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ride/BoostArea.h"
#include "ride/Collectable.h"
#include "ride/SaveTransformForGravityObjects.h"
#include "ride/TrapPushDelay.h"
#include "snapping/InGameSnappable.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::content::track {

using namespace vv;

namespace {

constexpr float kEps = 1e-4f;

class ModuleCatalogue : public ::testing::Test {
protected:
    void SetUp() override { registerModuleTemplates(engine); }
    // Fetches a template by name and reports an unknown name with that name in the message. The
    // reference is to the template itself, so a change made through it also reaches clones made
    // later.
    GameObject& module(const std::string& name) {
        GameObject* t = moduleTemplate(engine, name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    Engine engine;
};

template <class T>
std::vector<T*> all(const GameObject& o) {
    return o.getComponentsInChildren<T>(true);
}

TEST_F(ModuleCatalogue, EveryModuleHasAnEntryAtItsOriginAndAnExitThatPointsOutAlongTheRoad) {
    const auto names = moduleNames();
    ASSERT_GE(names.size(), 17u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject& m = module(name);
        EXPECT_EQ(m.name(), name);
        EXPECT_FALSE(m.scene().isLive()) << "templates wait in the template scene";
        GameObject* sockets = m.find("Sockets");
        ASSERT_NE(sockets, nullptr);
        // The order of the two children is part of the contract: child 0 is the entry and child 1
        // the exit.
        ASSERT_EQ(sockets->childCount(), 2u);
        const Transform& entry = sockets->child(0).transform();
        const Transform& exit = sockets->child(1).transform();
        EXPECT_LT(entry.position().length(), kEps);
        // A socket's forward points out of its module. The road runs towards −x, so the entry
        // looks back along +x and meets an exit that looks towards −x.
        EXPECT_TRUE(approxEqual(entry.forward(), Vector3::right(), kEps));
        EXPECT_TRUE(approxEqual(entry.up(), Vector3::up(), kEps));

        // Out of the module along the road: towards −x, in the x–y plane, +Y off the surface.
        EXPECT_LE(exit.position().x, 0.0f);
        EXPECT_NEAR(exit.position().z, 0.0f, kEps);
        // A limit of 0.9 leaves room for modules that end on a slope, up to about 25 degrees from
        // level.
        EXPECT_LT(exit.forward().x, -0.9f);
        EXPECT_NEAR(exit.forward().z, 0.0f, kEps);
        EXPECT_GT(exit.up().y, 0.9f);
        EXPECT_NEAR(dot(exit.up(), exit.forward()), 0.0f, kEps);
        // A pickup's exit lies on its entry, so the module after it starts at the same point and
        // the pickup adds nothing to the road. The check works both ways: a road piece without
        // length fails too.
        const bool pickup = name == "Coin" || name == "Power";
        EXPECT_EQ(exit.position().length() < kEps, pickup) << "only pickups have no length";
        EXPECT_EQ(all<MeshRenderer>(m).empty(), false) << "every module shows something";
    }
}

TEST_F(ModuleCatalogue, EveryModuleIsAPieceWhoseTwoSocketsShareTheTrackJoint) {
    // The joint has to be of the self-matching kind, because an exit and an entry that meet both
    // carry this same joint.
    ASSERT_NE(dynamic_cast<const snapping::SelfMatchingJoint*>(trackJoint().get()), nullptr);
    for (const std::string& name : moduleNames()) {
        SCOPED_TRACE(name);
        GameObject& m = module(name);
        const auto* piece = m.getComponent<snapping::SnapPiece>();
        ASSERT_NE(piece, nullptr);
        const std::vector<snapping::SnapSocket*> sockets = piece->sockets();
        ASSERT_EQ(sockets.size(), 2u);
        EXPECT_EQ(sockets[0]->gameObject().name(), "entry");
        EXPECT_EQ(sockets[1]->gameObject().name(), "exit");
        for (const snapping::SnapSocket* s : sockets) EXPECT_EQ(s->sharedJoint, trackJoint()) << "one asset, never a copy";
        EXPECT_TRUE(all<snapping::InGameSnappable>(m).empty()) << "nothing drags a module until a builder says so";
    }
}

TEST_F(ModuleCatalogue, ModulesSnapEndToEndWithoutGrowingBodiesOrJoints) {
    PhysicsWorld physics(engine);
    GameObject& a = engine.instantiate(module("straight"));
    // The second module starts away from the first and turned, so the snap has to move and rotate
    // it for the attach points to meet.
    GameObject& b = engine.instantiate(module("rampUp"), {5, 3, 0}, Quaternion::euler(0, 40, 10));
    engine.runFrame(1.0 / 60.0);
    snapping::SnapSocket& exit = *a.getComponent<snapping::SnapPiece>()->sockets()[1];
    snapping::SnapSocket& entry = *b.getComponent<snapping::SnapPiece>()->sockets()[0];
    ASSERT_TRUE(entry.SnapTo(exit, true, true));
    // The link is read from the exit's side although the entry did the snapping, so it has to be
    // recorded on both partners' behalf.
    EXPECT_EQ(exit.socketConnectedTo.get(), &entry);
    EXPECT_LT(distance(entry.attachPoint(), exit.attachPoint()), 1e-4f);
    EXPECT_NE(a.getComponentInParent<snapping::SnapGroup>(), nullptr);
    // Neither module may gain a Rigidbody or a Joint by snapping; a body would let the track move
    // under the cart.
    for (GameObject* m : {&a, &b}) {
        EXPECT_TRUE(all<Rigidbody>(*m).empty()) << "the track stays static";
        EXPECT_TRUE(all<Joint>(*m).empty());
    }
}

TEST_F(ModuleCatalogue, MakingATemplateDraggableCarriesOverToItsClones) {
    GameObject& t = module("boost");
    snapping::InGameSnappable& s = makeDraggable(t, true);
    // The same address means the first component was reused, not a second one added beside it.
    EXPECT_EQ(&makeDraggable(t, false), &s) << "a second call only restates the group rule";
    EXPECT_FALSE(s.draggingRemovesFromGroup);
    // The rule is set back to true before cloning, so the clone has to carry the latest value and
    // not the false from the call before.
    makeDraggable(t, true);
    GameObject& clone = engine.instantiate(t);
    const auto* copied = clone.getComponent<snapping::InGameSnappable>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->draggingRemovesFromGroup);
    ASSERT_TRUE(copied->materialForPreviewGhosts && copied->materialForHilightingMesh);
    EXPECT_TRUE(copied->materialForPreviewGhosts->transparent) << "the ghost is see-through";
    EXPECT_LT(copied->materialForPreviewGhosts->color.a, 1.0f);
    EXPECT_TRUE(copied->materialForHilightingMesh->transparent);
}

TEST_F(ModuleCatalogue, RegisteringAgainKeepsOneTemplatePerModule) {
    // The count is taken after the fixture's own registration, so the second call must add
    // nothing.
    const size_t before = engine.templates().rootCount();
    registerModuleTemplates(engine);
    EXPECT_EQ(engine.templates().rootCount(), before);
    EXPECT_EQ(moduleTemplate(engine, "nothing such"), nullptr);
}

TEST_F(ModuleCatalogue, ModulesCarryTheRideComponentsOfTheirKind) {
    // Expects exactly one pickup in the module, on the object that holds its trigger collider. The
    // empty case returns a type only so that the lambda can go on; the failure has already been
    // recorded by then.
    auto collectable = [&](const char* name) {
        auto found = all<ride::Collectable>(module(name));
        EXPECT_EQ(found.size(), 1u) << name;
        if (found.empty()) return ride::CollectableType::Coin;
        Collider* trigger = found[0]->gameObject().getComponent<Collider>();
        EXPECT_TRUE(trigger && trigger->isTrigger()) << name << ": the pickup sits on its trigger";
        return found[0]->type;
    };
    EXPECT_EQ(collectable("Coin"), ride::CollectableType::Coin);
    EXPECT_EQ(collectable("Power"), ride::CollectableType::Power);

    // The finish line is found by its tag, not its name, and must be a direct child of the module.
    GameObject* line = nullptr;
    for (Collider* c : all<Collider>(module("finish")))
        if (c->gameObject().compareTag("finish")) line = &c->gameObject();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->getComponent<Collider>()->isTrigger());
    EXPECT_EQ(line->parent(), &module("finish"));

    // Both modules use the same component, and only the debust flag tells them apart: false for
    // boost, true for throwback.
    for (auto [name, debust] : {std::pair{"boost", false}, std::pair{"throwback", true}}) {
        auto zones = all<ride::BoostArea>(module(name));
        ASSERT_EQ(zones.size(), 1u) << name;
        EXPECT_EQ(zones[0]->debust, debust) << name;
        EXPECT_TRUE(zones[0]->gameObject().getComponent<Collider>()->isTrigger()) << name;
    }

    auto traps = all<ride::TrapPushDelay>(module("pusher"));
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_NE(traps[0]->gameObject().getComponent<Animator>(), nullptr);
    EXPECT_GT(traps[0]->animation_lenght, 0.0f);

    const auto crates = all<ride::SaveTransformForGravityObjects>(module("crates"));
    ASSERT_FALSE(crates.empty());
    // Each component that saves a crate's transform must sit on the object that has the Rigidbody,
    // since that is the object that moves.
    for (auto* crate : crates) EXPECT_NE(crate->gameObject().getComponent<Rigidbody>(), nullptr);

    // Obstacles hurt the rider: solid and untagged.
    for (const char* name : {"rock", "hammer"}) {
        // The road's own collider is solid and untagged as well, so "surface" is left out;
        // otherwise the road alone would satisfy the check.
        bool solid = false;
        for (Collider* c : all<Collider>(module(name)))
            if (!c->isTrigger() && c->gameObject().compareTag("Untagged") && c->gameObject().name() != "surface")
                solid = true;
        EXPECT_TRUE(solid) << name;
    }
}

TEST_F(ModuleCatalogue, PusherRaisesItsWedgeAndLowersItAgain) {
    PhysicsWorld physics(engine);
    GameObject& clone = engine.instantiate(module("pusher"));
    GameObject* wedge = clone.find("pusher");
    ASSERT_NE(wedge, nullptr);
    // The height at rest is read before the first frame and is the reference for both the rise and
    // the return.
    const float rest = wedge->transform().position().y;
    const auto& trap = *wedge->getComponent<ride::TrapPushDelay>();
    float highest = rest, lowestAfter = 1e9f;
    bool raised = false;
    // One pass covers the longest wait and the animation at 60 frames a second, plus half a
    // second. With a wait of 2 s and an animation of 1 s that is 210 frames, and the loop runs
    // 420, so that a rise late in the first pass still has time to end.
    const int frames = static_cast<int>((trap.time_max + trap.animation_lenght) * 60) + 30;
    for (int i = 0; i < 2 * frames; ++i) {
        engine.runFrame(1.0 / 60.0);
        const float y = wedge->transform().position().y;
        highest = std::max(highest, y);
        if (y > rest + 0.7f) raised = true;
        // Low points count only after the wedge has risen. Counting from the start would take in
        // the rest height and pass even if the wedge stayed up.
        if (raised) lowestAfter = std::min(lowestAfter, y);
    }
    EXPECT_TRUE(raised) << "highest " << highest;
    EXPECT_NEAR(lowestAfter, rest, 1e-3f) << "and back under the surface";
}

} // namespace
} // namespace velvane::content::track
