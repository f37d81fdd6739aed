/*
 * Plays whole drags, from press through pointer moves to release, and checks the ghost, the real
 * pieces and what the owner is told. Drag tests share one order: press() picks the piece up,
 * moveTo() shifts the ghost and looks for a pair, and TriggerDrop() applies the result and
 * destroys the ghost, so ghost values are read before the drop. A module has its entry 1 m right
 * of its origin and its exit 1 m left, so a module whose entry snaps onto the exit of one at the
 * origin ends at (-2, 0, 0). One further test works SnapGhostable directly, without a drag.
 */
#include <cmath>
#include <functional>

#include "PointerFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Screen.h"
#include "snapping/DragDropAction3DWithGhost.h"
#include "snapping/IDragActionSource.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapGhostable.h"

namespace velvane::snapping::test {
namespace {

class DragTest : public PointerFixture {
protected:
    // With unGroup false, dragging a grouped piece takes its whole group along; with true the
    // piece is taken out alone. The 5 m limit is what the distances in the tests below are chosen
    // around.
    DragDropAction3DWithGhost ghosted(bool unGroup = false, float maxDistance = 5) {
        return DragDropAction3DWithGhost(see, DragDropSnapMode::METERS_3D, maxDistance, unGroup);
    }
};

TEST_F(DragTest, AGhostSnapsBesideTheModuleAndTheDropLinksBothWays) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 6, 0});
    // The body is here so that the later check for no Rigidbody on the ghost has something to
    // prove: the source has one, the copy must not.
    b.gameObject().addComponent<vv::Rigidbody>().setIsKinematic(true);
    auto drag = ghosted();
    press(drag, b, {0, 6, 0});
    // Puts B's entry at (-0.5, 0.8, 0), about 0.94 m from A's exit at (-1, 0, 0) and so well
    // inside the limit.
    moveTo(drag, {-1.5f, 0.8f, 0});
    ASSERT_TRUE(drag._ghost);
    vv::GameObject& ghost = *drag._ghost;
    EXPECT_EQ(ghost.name(), "Snap Preview");
    EXPECT_TRUE(drag._isSnapped);
    EXPECT_EQ(ghost.getComponentInChildren<SnapPiece>(true), nullptr);
    EXPECT_EQ(ghost.getComponentInChildren<SnapSocket>(true), nullptr);
    EXPECT_EQ(ghost.getComponentInChildren<vv::Rigidbody>(true), nullptr);
    for (vv::Collider* c : ghost.getComponentsInChildren<vv::Collider>(true)) EXPECT_FALSE(c->enabled());
    // The ghost shows the snapped pose, not the pointer's: B's entry has to lie on A's exit at x =
    // -1, which puts the origin at x = -2.
    EXPECT_TRUE(vv::approxEqual(ghost.transform().position(), {-2, 0, 0}, 1e-4f));
    EXPECT_EQ(b.transform().position(), (vv::Vector3{0, 6, 0})) << "the real piece waits for the drop";
    EXPECT_EQ(owner.snapped, 1);
    EXPECT_EQ(owner.onto, &sock(a, "exit"));
    // Still within reach of the same exit, so the snap goes on and the owner's count must stay at
    // one.
    moveTo(drag, {-1.4f, 0.7f, 0});
    EXPECT_EQ(owner.snapped, 1) << "told only when it starts to snap";

    // A Ref turns false once its object is destroyed, so it can be tested after the drop, when the
    // plain reference must no longer be used.
    const vv::Ref<vv::GameObject> ghostRef(&ghost);
    drag.TriggerDrop();
    EXPECT_FALSE(ghostRef);
    EXPECT_EQ(owner.ended, 1);
    EXPECT_TRUE(linked(sock(b, "entry"), sock(a, "exit")));
    EXPECT_TRUE(meet(sock(b, "entry"), sock(a, "exit")));
    // Both pieces were loose before, so the drop also had to make the group they now share.
    EXPECT_EQ(a.group(), b.group());
    EXPECT_EQ(a.group()->gameObject().name(), "SnapGroup");
}

TEST_F(DragTest, APairSnapsOnlyStrictlyInsideTheLimit) {
    struct Case {
        float gap;
        bool snaps;
    };
    // Turned on for the whole test, which also counts what an unsnapped drop logs.
    JoineryScene::sceneData().showDebugMessages = true;
    // One gap on each side of the 5 m limit: 4.9 snaps and 5.1 does not. The offset is purely
    // vertical, so the gap is the whole distance between the sockets.
    for (const Case c : {Case{4.9f, true}, Case{5.1f, false}}) {
        SCOPED_TRACE(c.gap);
        SnapPiece& a = module("A");
        SnapPiece& b = module("B", {0, 8, 0});
        auto drag = ghosted();
        press(drag, b, {0, 8, 0});
        // B's entry (1 m right of its origin) c.gap above A's exit at (−1, 0, 0).
        moveTo(drag, {-2, c.gap, 0});
        EXPECT_EQ(drag._isSnapped, c.snaps);
        drag.TriggerDrop();
        EXPECT_EQ(sock(b, "entry").isConnected(), c.snaps);
        EXPECT_EQ(logs.count("Joinery: dropped without snapping: \"entry\" is 5.1"), c.snaps ? 0 : 1);
        // Without a snap the piece stays where the pointer left it; a snapped one has moved onto
        // A, so its position is not compared here.
        EXPECT_TRUE(c.snaps || vv::approxEqual(b.transform().position(), {-2, c.gap, 0}, 1e-3f));
        // A loose B goes first: a snapped one goes with the group.
        if (b.gameObject().parent() == nullptr) engine.destroyImmediate(b.gameObject());
        // Clears the scene for the next case, where a leftover module could become a candidate. If
        // the pair snapped, destroying the group's object takes B with it.
        engine.destroyImmediate(a.group() ? a.group()->gameObject() : a.gameObject());
    }
}

TEST_F(DragTest, AGroupDragsWholeAndNeverSnapsOntoItself) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    vv::GameObject& group = a.group()->gameObject();
    auto drag = ghosted();
    press(drag, a, {0, 0, 0});
    // The press was on A, but the object being dragged is the group that holds it.
    EXPECT_EQ(drag.draggedObject.get(), &group);
    moveTo(drag, {0, 1, 0});
    EXPECT_FALSE(drag._isSnapped) << "its own free sockets are 1 m from each other's ends";
    drag.TriggerDrop();
    EXPECT_TRUE(vv::approxEqual(a.transform().position(), {0, 1, 0}, 1e-3f));
    // B stood at (-2, 0, 0) after chaining and rises by the same 1 m as A, so the group keeps its
    // shape and its inner link.
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-2, 1, 0}, 1e-3f));
    EXPECT_TRUE(linked(sock(b, "entry"), sock(a, "exit")));
}

TEST_F(DragTest, GhostAndDropAgreeForAGroupTurnedOntoATarget) {
    SnapPiece& a = module("A", {0, 5, 0});
    SnapPiece& b = module("B");
    chain(a, b);
    // A target whose free socket points up: the group must turn by 90 degrees about B.
    SnapPiece& t = piece("T", {8, -4, 0});
    // The socket sits at (8, -3, 0) facing up, while the modules' sockets lie along x, so no group
    // socket can meet it without a turn.
    socket(t, "top", {0, 1, 0}, vv::Vector3::up());
    auto drag = ghosted();
    press(drag, b, {-2, 5, 0});
    // The pointer travels (8, -7, 0) from the press, which carries B from (-2, 5, 0) to (6, -2, 0)
    // before the snap is worked out.
    moveTo(drag, {6, -2, 0});
    ASSERT_TRUE(drag._isSnapped);
    ASSERT_EQ(drag._pairToSnap->s2.get(), &sock(t, "top"));
    // The ghost of a group has the pieces as named children, so B's part of the preview is found
    // by name.
    const vv::GameObject& ghostB = *drag._ghost->find("B");
    // Position and rotation are copied by value because the drop destroys the ghost they come
    // from.
    const vv::Vector3 ghostPosition = ghostB.transform().position();
    const vv::Quaternion ghostRotation = ghostB.transform().rotation();
    drag.TriggerDrop();
    // The pair is read after the drop, so TriggerDrop() has to leave _pairToSnap in place.
    EXPECT_TRUE(meet(*drag._pairToSnap->s1, sock(t, "top")));
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), ghostPosition, 1e-4f));
    EXPECT_TRUE(vv::approxEqual(b.transform().rotation(), ghostRotation, 1e-3f));
    EXPECT_EQ(a.group(), t.group()) << "the groups merged";
}

TEST_F(DragTest, UngroupingOnDragTakesThePieceOutAndDissolvesAGroupOfOne) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    chain(a, b);
    // Held through a Ref so that the test can see the group's object disappear.
    const vv::Ref<vv::GameObject> group(&a.group()->gameObject());
    // C is a stranger to the group, but its sockets stay more than 5 m from B's during the first
    // move: B's exit at (-3, 0.5, 0) is about 6.8 m from C's entry at (-1, -6, 0).
    SnapPiece& c = module("C", {-2, -6, 0});
    auto drag = ghosted(true);
    press(drag, b, {-2, 0, 0});
    EXPECT_EQ(drag.draggedObject.get(), &b.gameObject());
    // B's entry is now 0.5 m from A's exit, near enough to snap if group mates were not left out.
    moveTo(drag, {-2, 0.5f, 0});
    EXPECT_FALSE(drag._isSnapped) << "A, its group mate, is no candidate";
    // Far from both A and C, so the drop leaves B loose and the old group with A alone.
    moveTo(drag, {-9, 7, 0});
    const vv::Vector3 ghostPosition = drag._ghost->transform().position();
    drag.TriggerDrop();
    EXPECT_FALSE(sock(b, "entry").isConnected());
    EXPECT_FALSE(group) << "left with one piece, dissolved";
    EXPECT_EQ(a.gameObject().parent(), nullptr);
    EXPECT_EQ(b.gameObject().parent(), nullptr);
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), ghostPosition, 1e-5f)) << "where the ghost stood";
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-9, 7, 0}, 1e-3f));
    EXPECT_EQ(c.group(), nullptr);
}

TEST_F(DragTest, APressBesideThePieceHoldsItWhereItStands) {
    SnapPiece& b = module("B", {3, 3, 2});
    auto drag = ghosted();
    // The press lands (3, 3, -2) away from the piece's origin. That offset is kept for the drag,
    // so the piece must not jump to the pointer.
    press(drag, b, {6, 6, 0});
    moveTo(drag, {6, 6, 0});
    EXPECT_TRUE(vv::approxEqual(drag._nextPosition, {3, 3, 2}, 1e-4f));
    // One metre of pointer travel moves the held piece by one metre, from x = 3 to x = 4, with the
    // offset unchanged.
    moveTo(drag, {7, 6, 0});
    EXPECT_TRUE(vv::approxEqual(drag._nextPosition, {4, 3, 2}, 1e-3f));
}

TEST_F(DragTest, ScrollingMovesTheHeldDepthHalfAMetreANotch) {
    SnapPiece& b = module("B");
    auto drag = ghosted();
    press(drag, b, {0, 0, 0});
    const float depth = drag.draggedItemDepth;
    input.queueScroll(1);
    // Input is queued, so a frame runs before UpdateDrag() reads it. The same order is kept for
    // the pointer moves below.
    engine.runFrames(1);
    drag.UpdateDrag();
    EXPECT_FLOAT_EQ(drag.draggedItemDepth, depth + 0.5f);
    // Two bad positions follow, one not a number and one at a negative x. Both are ignored, but
    // they share a single log line, and neither may leak into _nextPosition.
    input.queuePointerMove({NAN, 3});
    engine.runFrames(1);
    drag.UpdateDrag();
    input.queuePointerMove({-40, 3});
    engine.runFrames(1);
    drag.UpdateDrag();
    EXPECT_EQ(logs.count("is off the screen or not a number; the drag ignores it"), 1) << "told once a drag";
    EXPECT_TRUE(std::isfinite(drag._nextPosition.x));
}

TEST_F(DragTest, APartnerDestroyedBeforeTheReleaseLeavesAnUnsnappedDrop) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 6, 0});
    auto drag = ghosted();
    press(drag, b, {0, 6, 0});
    moveTo(drag, {-2, 0.5f, 0});
    ASSERT_TRUE(drag._isSnapped);
    // The pair found by the last move still refers to A's exit, so the drop has to notice that the
    // socket is gone.
    engine.destroyImmediate(a.gameObject());
    drag.TriggerDrop();
    EXPECT_EQ(logs.count("Joinery: a socket of the pair to snap was destroyed before the drop; dropped without snapping"),
              1);
    EXPECT_FALSE(sock(b, "entry").isConnected());
    // B lands at the pointer's height of 0.5, not at (-2, 0, 0), where the snap would have put it.
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {-2, 0.5f, 0}, 1e-3f));
    EXPECT_EQ(owner.ended, 1);
    drag.TriggerDrop();
    EXPECT_EQ(owner.ended, 2) << "a drop without a drag only tells the owner again";
}

TEST_F(DragTest, GhostingSwapsMaterialsAndRestoresOnlyItsOwnColliders) {
    vv::GameObject& root = vv::createPrimitive(vv::PrimitiveType::Cube, "Root");
    vv::GameObject& child = vv::createPrimitive(vv::PrimitiveType::Cube, "Child", &root);
    root.addComponent<vv::BoxCollider>();
    vv::Collider& off = child.addComponent<vv::BoxCollider>();
    // Switched off before ghosting, so that UnGhost() can be shown to tell its own changes from
    // earlier ones.
    off.setEnabled(false);
    // A copy of the list, needed because ghosting replaces the renderer's materials.
    const auto original = root.getComponent<vv::MeshRenderer>()->materials;
    SnapGhostable& g = root.addComponent<SnapGhostable>();
    g.ghostRecursively = true;
    g.materialsForPlainGhosts = {see};
    g.SetSnapped(true);
    EXPECT_EQ(logs.count("You can't set a ghostable to be displaying in snap-ready mode when it's not ghosted yet! "
                         "Call MakeGhost() first"),
              1);
    g.MakeGhost();
    // The second call must be refused with a log line; otherwise the ghost materials could be
    // saved as the originals.
    g.MakeGhost();
    EXPECT_EQ(logs.count("Can't ghost, already ghosted: Root"), 1);
    EXPECT_FALSE(root.getComponent<vv::Collider>()->enabled());
    EXPECT_EQ(child.getComponent<vv::MeshRenderer>()->materials, g.materialsForPlainGhosts);
    g.SetSnapped(true);
    EXPECT_EQ(logs.count("You have no materials assigned for snapped ghosts, cannot set rendering mode to snapped-ghost"),
              1);
    // With snapped materials set, SetSnapped() takes effect, but on the root's renderer alone. The
    // child keeps the plain ghost look even though ghosting was recursive.
    g.materialsForSnappedGhosts = {vv::Material::create(vv::Color::green())};
    g.SetSnapped(true);
    EXPECT_EQ(root.getComponent<vv::MeshRenderer>()->materials, g.materialsForSnappedGhosts);
    EXPECT_EQ(child.getComponent<vv::MeshRenderer>()->materials, g.materialsForPlainGhosts);
    g.UnGhost();
    EXPECT_TRUE(root.getComponent<vv::Collider>()->enabled());
    EXPECT_FALSE(off.enabled()) << "switched off by someone else, it stays off";
    EXPECT_EQ(root.getComponent<vv::MeshRenderer>()->materials, original);
    g.UnGhost();
    EXPECT_EQ(logs.count("Can't un-ghost, not currently ghosted: Root"), 1);
}

TEST_F(DragTest, ThePreviewKeepsOnlyGeometryRenderersAndColliders) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B");
    vv::createPrimitive(vv::PrimitiveType::Cube, "Look", &b.gameObject()).addComponent<vv::BoxCollider>();
    // Bodies on both pieces and a joint between them give the preview more to leave out than the
    // piece and its sockets.
    b.gameObject().addComponent<vv::Rigidbody>();
    a.gameObject().addComponent<vv::Rigidbody>();
    b.gameObject().addComponent<vv::FixedJoint>().setConnectedBody(a.gameObject().getComponent<vv::Rigidbody>());
    DragDropAction3D plain(see, DragDropSnapMode::METERS_3D, 5, false);
    press(plain, b, {0, 0, 0});
    moveTo(plain, {0, 3, 0});
    ASSERT_TRUE(plain._ghost);
    size_t kept = 0;
    // Held in a std::function because the lambda calls itself for each child.
    const std::function<void(const vv::GameObject&)> walk = [&](const vv::GameObject& o) {
        for (const auto& c : o.components()) {
            const std::string type = c->typeName();
            EXPECT_TRUE(type == "BoxCollider" || type == "MeshFilter" || type == "MeshRenderer") << type;
            ++kept;
        }
        for (const vv::GameObject* child : o.children()) walk(*child);
    };
    walk(*plain._ghost);
    EXPECT_EQ(kept, 4u) << "B's box, and the cube's filter, renderer and box";
    EXPECT_TRUE(plain._ghost->getComponent<vv::Collider>()->enabled()) << "a plain preview is not ghosted";
    plain.TriggerDrop();
}

} // namespace
} // namespace velvane::snapping::test
