/*
 * Drives the dragging of snap pieces with pointer events and checks what the frames leave behind:
 * the drag flags, the preview ghost, the hover outline, the piece's position and its socket links.
 * Presses and releases are queued and take effect in the frame run after them, so state is read
 * only after that frame. Temporary objects are looked up by name among the engine's active
 * objects. The last test needs no scene and feeds lines, ribbons and triangles straight to
 * IntelligentMeshFactory.
 */
#include <algorithm>
#include <cmath>

#include "PointerFixture.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "snapping/InGameSnappable.h"

namespace velvane::snapping::test {
namespace {

class SnappableTest : public PointerFixture {
protected:
    // Both materials are set before any further frame runs, so the ghost and the outline have them
    // when the first hover or drag comes.
    InGameSnappable& snappable(SnapPiece& p) {
        InGameSnappable& s = p.gameObject().addComponent<InGameSnappable>();
        s.materialForPreviewGhosts = see;
        s.materialForHilightingMesh = see;
        return s;
    }
    void pressAt(vv::Vector3 world) {
        input.queuePointerDown(screen(world));
        engine.runFrames(1);
    }
    void releaseAt(vv::Vector3 world) {
        input.queuePointerUp(screen(world));
        engine.runFrames(1);
    }
    // An object marked destroyed but still listed counts as gone, so nullptr means no live active
    // object has the name. With several matches the last one visited is returned.
    vv::GameObject* find(const std::string& name) {
        vv::GameObject* found = nullptr;
        engine.forEachActiveObject([&](vv::GameObject& o) {
            if (o.name() == name && !o.isDestroyed()) found = &o;
        });
        return found;
    }
};

TEST_F(SnappableTest, PressMoveAndReleaseSnapsThePieceOnItsPlane) {
    SnapPiece& a = module("A");
    SnapPiece& b = module("B", {0, 6, 0.3f});
    InGameSnappable& drag = snappable(b);
    pressAt({0, 6, 0});
    ASSERT_TRUE(drag.currentDrag);
    // Puts b's entry, one metre to its +x side, near (-0.8, 0.6), about 0.63 m from a's exit at
    // (-1, 0): close enough for a preview without the sockets touching.
    pointAt({-1.8f, 0.6f, 0});
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(b.transform().position().z, 0) << "held on the plane while dragged";
    ASSERT_NE(find("Snap Preview"), nullptr);
    EXPECT_EQ(find("Snap Preview")->getComponentInChildren<InGameSnappable>(true), nullptr);
    releaseAt({-1.8f, 0.6f, 0});
    EXPECT_FALSE(drag.currentDrag);
    EXPECT_EQ(find("Snap Preview"), nullptr);
    EXPECT_TRUE(linked(sock(b, "entry"), sock(a, "exit")));
    EXPECT_TRUE(meet(sock(b, "entry"), sock(a, "exit")));
    // currentDrag is already false in the frame of the release; dragging is only required to be
    // false one frame later.
    engine.runFrames(1);
    EXPECT_FALSE(drag.dragging);
}

TEST_F(SnappableTest, AnUnsnappedDropComesBackToThePlane) {
    // Starts half a metre off the plane, so the final z of 0 shows that the drop did not restore
    // the old depth.
    SnapPiece& b = module("B", {0, 0, 0.5f});
    snappable(b);
    pressAt({0, 0, 0});
    pointAt({4, 3, 0});
    releaseAt({4, 3, 0});
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {4, 3, 0}, 1e-3f));
}

TEST_F(SnappableTest, APressOverTheUiStartsNoDrag) {
    SnapPiece& b = module("B");
    InGameSnappable& drag = snappable(b);
    vv::GameObject& button = engine.createObject("Button");
    input.setUiRaycaster([&](vv::Vector2 pixels) { return pixels.x < 700 ? &button : nullptr; });
    pointAt({0, 0, 0});
    ASSERT_TRUE(vv::Input::isPointerOverUI());
    vv::PointerEvent press;
    press.position = screen({0, 0, 0});
    press.pressed = true;
    // The handler is called directly, so the refusal has to come from the component's own UI check
    // and not from the way events are delivered.
    drag.onPointerDown(press);
    EXPECT_FALSE(drag.currentDrag);
}

TEST_F(SnappableTest, HoveringOutlinesTheColliderBoxAndAPressRemovesIt) {
    SnapPiece& b = piece("B", {3, 0, 0});
    b.gameObject().addComponent<vv::BoxCollider>().setSize({2, 2, 2});
    InGameSnappable& drag = snappable(b);
    pointAt({3, 0, 0});
    vv::GameObject* outline = find("Mouse-over mesh (temporary)");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->parent(), nullptr);
    EXPECT_TRUE(vv::approxEqual(outline->transform().position(), {3, 0, 0}, 1e-5f));
    const vv::Mesh& mesh = *outline->getComponent<vv::MeshFilter>()->mesh;
    // Six faces with four edge strips each give 24 strips; at four vertices and two triangles
    // apiece that is 96 vertices and 144 indices.
    EXPECT_EQ(mesh.vertexCount(), 24 * 4);
    EXPECT_EQ(mesh.triangles().size(), 24u * 2 * 3);
    // Every strip lies in a face of the 2.1 m box and reaches at most half its width beyond it.
    for (const vv::Vector3& v : mesh.vertices()) {
        // The largest coordinate measures the reach from the box centre: 1.05 m for the face plus
        // 0.05 m for half a strip gives the limit of 1.1 m. The vertices are relative to the
        // outline object, which itself stands at x = 3.
        const float far = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        const bool inFace = std::fabs(std::fabs(v.x) - 1.05f) < 1e-5f || std::fabs(std::fabs(v.y) - 1.05f) < 1e-5f ||
                            std::fabs(std::fabs(v.z) - 1.05f) < 1e-5f;
        EXPECT_TRUE(inFace) << vv::toString(v);
        EXPECT_LE(far, 1.1f + 1e-5f);
    }
    pressAt({3, 0, 0});
    EXPECT_TRUE(drag.currentDrag);
    EXPECT_EQ(find("Mouse-over mesh (temporary)"), nullptr);
    releaseAt({3, 0, 0});
}

TEST_F(SnappableTest, DisablingEndsTheDragAndOnlyOneDragRunsAtATime) {
    SnapPiece& a = module("A", {0, 6, 0});
    SnapPiece& b = module("B");
    InGameSnappable& first = snappable(b);
    InGameSnappable& second = snappable(a);
    pressAt({0, 0, 0});
    pointAt({5, 0, 0});
    // Started by hand while the first drag still runs, since a single pointer could not press a
    // second piece.
    second.ClickStarted();
    EXPECT_FALSE(second.currentDrag) << "one drag at a time";
    first.setEnabled(false);
    EXPECT_FALSE(first.currentDrag);
    EXPECT_EQ(find("Snap Preview"), nullptr);
    // Disabling leaves the piece where it was dragged to; it does not go back to its start.
    EXPECT_TRUE(vv::approxEqual(b.transform().position(), {5, 0, 0}, 1e-3f));
    second.ClickStarted();
    EXPECT_TRUE(second.currentDrag) << "free again once the first ended";
}

TEST_F(SnappableTest, DestroyingThePieceMidDragCancelsTheDrag) {
    SnapPiece& a = module("A", {0, 6, 0});
    SnapPiece& b = module("B");
    snappable(b);
    pressAt({0, 0, 0});
    // b's entry comes to (-1, 5.5), half a metre below a's exit at (-1, 6), so a preview exists
    // when the piece is destroyed.
    pointAt({-2, 5.5f, 0});
    ASSERT_NE(find("Snap Preview"), nullptr);
    engine.destroy(b.gameObject());
    engine.runFrames(2);
    EXPECT_EQ(find("Snap Preview"), nullptr);
    EXPECT_FALSE(sock(a, "exit").isConnected());
    // Added only now, on another piece, so it can start a drag only if the destroyed component
    // gave up the one running drag.
    InGameSnappable& next = snappable(a);
    next.ClickStarted();
    EXPECT_TRUE(next.currentDrag) << "no drag is left running";
}

TEST(IntelligentMeshFactory, StripsRibbonsAndTriangles) {
    IntelligentMeshFactory f;
    // cross((2, 0, 0), up) points along +z, so half the 0.5 width puts the outer vertex at z =
    // 0.25 and the inner one at -0.25.
    f.AddLine({0, 0, 0}, {2, 0, 0}, 0.5f, vv::Vector3::up(), true);
    ASSERT_EQ(f.vs.size(), 6u) << "each segment starts its texture anew";
    EXPECT_TRUE(vv::approxEqual(f.vs[0], {0, 0, 0.25f}, 1e-6f)) << "outer: the side of cross(end - start, normal)";
    EXPECT_TRUE(vv::approxEqual(f.vs[1], {0, 0, -0.25f}, 1e-6f));
    EXPECT_EQ(f.uvs[2], (vv::Vector2{0, 1}));
    EXPECT_EQ(f.uvs[5], (vv::Vector2{1, 0}));
    // The two triangles use vertices 0 to 3 only. Vertices 4 and 5 are there for a following
    // segment, with v back at 0.
    EXPECT_EQ(f.triIndices, (std::vector<int>{1, 0, 2, 1, 2, 3}));
    f.Clear();
    // Three points on each side give three vertex pairs and two quads, hence 12 indices; vertex 4
    // opens the third pair, at x = 3 and z = 7.
    f.AddRibbon({{1, 0, 5}, {2, 0, 6}, {3, 0, 7}}, {{1, 1, 5}, {2, 1, 6}, {3, 1, 7}}, true);
    EXPECT_EQ(f.vs.size(), 6u);
    EXPECT_EQ(f.uvs[4], (vv::Vector2{3, 7})) << "world x and z";
    EXPECT_EQ(f.triIndices.size(), 12u);
    // Adds three vertices without UVs, so nine vertices face six UVs and the mesh gets none.
    f.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const std::shared_ptr<vv::Mesh> mesh = f.newMesh();
    EXPECT_EQ(mesh->vertexCount(), 9);
    EXPECT_TRUE(mesh->uv().empty()) << "UVs for some vertices only are left out";
}

} // namespace
} // namespace velvane::snapping::test
