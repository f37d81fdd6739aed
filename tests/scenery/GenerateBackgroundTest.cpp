// A hill layer in a scene: its mesh, its outline on the crest wherever the layer stands, its
// copies, its random curve and the warnings of settings it cannot keep.
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "scenery/GenerateBackground.h"
#include "scenery/ParralaxObject.h"
#include "tests/scenery/SceneryFixture.h"

namespace velvane::scenery {
namespace {

// Puts one hill layer at a time through the headless engine and reads back what its frames leave
// behind: the mesh, the outline, the copies in their holder and the logged warnings. The layer()
// helper makes the object with its mesh filter and renderer and sets the noise and colour values.
// A test then changes fields on the returned reference before calling frames(), because the strip
// is built while frames run. Two tests change fields again between frames, to show how a running
// layer reacts. Layers stay in the engine until the fixture shuts it down, so a test that makes
// several has the earlier ones still running.
class GenerateBackgroundTest : public SceneryTest {
protected:
    // Leaves xSize, ySize and xScale alone, so the counts and widths expected below rest on the
    // component's own values of 20 columns and 6 rows. The default x of -10 is the strip's left
    // edge, not its middle.
    GenerateBackground& layer(const char* name, vv::Vector3 at = {-10, -5, 0}) {
        vv::GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<vv::MeshFilter>();
        o.addComponent<vv::MeshRenderer>();
        auto& g = o.addComponent<GenerateBackground>();
        g.yScale = 2;
        g.noiseAmount = 0.15f;
        g.bumpiness = 0.8f;
        g.bumpSize = 0.25f;
        g.degreesOfLoopSmooth = 3;
        g.colourGradient = true;
        g.myGrad.setKeys({{vv::Color::black(), 0}, {vv::Color::white(), 1}}, {});
        return g;
    }
};

TEST_F(GenerateBackgroundTest, BuildsItsColouredStripIntoTheMeshBeforeTheFirstFrame) {
    GenerateBackground& g = layer("Hills");
    g.orderInLayer = 4;
    frames(1);
    const vv::Mesh& mesh = *g.gameObject().getComponent<vv::MeshFilter>()->mesh;
    // 20 by 6 cells need one more vertex than cells each way, so 21 * 7 = 147.
    EXPECT_EQ(mesh.vertexCount(), 21 * 7);
    // Each of the 120 cells gives two triangles of three indices, 720 in total.
    EXPECT_EQ(mesh.triangles().size(), 20u * 6u * 6u);
    EXPECT_EQ(mesh.colors().size(), 21u * 7u);
    EXPECT_EQ(mesh.normals().size(), 21u * 7u);
    EXPECT_EQ(g.gameObject().getComponent<vv::MeshRenderer>()->sortingOrder, 4);
    EXPECT_EQ(g.randOffset, 0);
    EXPECT_EQ(g.gameObject().getComponent<ParralaxObject>(), nullptr) << "no loop, no scroller";
}

TEST_F(GenerateBackgroundTest, ARandomCurveFollowsTheSeed) {
    // Reseeds right before the new layer's first frame, so the offset drawn in that frame depends
    // on the seed alone and not on draws made by earlier calls. The vertices are returned by
    // value, which lets the three results be compared later.
    auto heights = [&](unsigned seed) {
        vv::Random::shared().reseed(seed);
        GenerateBackground& g = layer("Hills");
        g.randomiseCurve = true;
        frames(1);
        // Both ends are inclusive. Since the smallest draw is 1, a randomised layer can't be
        // mistaken for one that kept the offset 0.
        EXPECT_GE(g.randOffset, 1);
        EXPECT_LE(g.randOffset, 99998);
        return g.vertices;
    };
    const auto a = heights(11), b = heights(11), c = heights(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(GenerateBackgroundTest, TheOutlineLiesOnTheCrestOfTheLayerAndOfEachCopy) {
    GenerateBackground& g = layer("Near", {-10, -5, 2});
    g.loop = true;
    g.drawLine = true;
    g.lineColor = vv::Color::black();
    g.lineWidth = 0.05f;
    g.orderInLayer = 6;
    frames(2);
    vv::GameObject* outline = g.gameObject().find("Outline");
    ASSERT_NE(outline, nullptr);
    const auto& r = *outline->getComponent<vv::LineRenderer>();
    // The line sorts one below its layer, 6 - 1 = 5.
    EXPECT_EQ(r.sortingOrder, 5);
    // Points kept in the object's own space are what let a copied outline follow the copy. With
    // world points it would be drawn over the original layer.
    EXPECT_FALSE(r.useWorldSpace);
    // Six steps up the left side, 20 along the crest and 5 down the right, 31 points. The bottom
    // row is not part of the line.
    ASSERT_EQ(r.positionCount(), 6 + 20 + 5);
    const auto walk = outlineWalk(g.vertices, g.triangles);
    const vv::Transform& t = g.transform();
    // The layer stands at (-10, -5, 2), so an outline that ignored the transform, its depth
    // included, would fail here.
    for (size_t i = 0; i < walk.size(); ++i)
        EXPECT_EQ(r.worldPositions()[i], t.transformPoint(g.vertices[static_cast<size_t>(walk[i])]));
    // The copy one strip to the right carries its outline along.
    vv::GameObject* right = engine.find("Near Holder/Near [2]");
    // ASSERT rather than EXPECT, because the pointer is dereferenced on the next line.
    ASSERT_NE(right, nullptr);
    const auto copied = right->find("Outline")->getComponent<vv::LineRenderer>()->worldPositions();
    for (size_t i = 0; i < walk.size(); ++i)
        EXPECT_EQ(copied[i], right->transform().transformPoint(g.vertices[static_cast<size_t>(walk[i])]));
}

TEST_F(GenerateBackgroundTest, ALoopingLayerIsRepeatedByCopiesWithoutTheGenerator) {
    GenerateBackground& g = layer("Far");
    g.loop = true;
    g.xScale = 2;
    g.parallaxAmount = 0.25f;
    frames(2);
    auto* parallax = g.gameObject().getComponent<ParralaxObject>();
    ASSERT_NE(parallax, nullptr);
    // 20 columns of width 2 make a strip 40 wide. This is also the distance between copies.
    EXPECT_FLOAT_EQ(parallax->totalXSize, 40);
    EXPECT_FLOAT_EQ(parallax->parallaxAmount, 0.25f);
    // The strip's vertices start at x = 0 and run to the right, so its origin is the left edge and
    // the scroller has to shift its limits by half a strip.
    EXPECT_TRUE(parallax->transformIsNotCentre);
    vv::GameObject* holder = engine.find("Far Holder");
    ASSERT_NE(holder, nullptr);
    // The layer itself is the middle child, between copies [0] and [2].
    ASSERT_EQ(holder->childCount(), 3u);
    for (const char* name : {"Far [0]", "Far [2]"}) {
        vv::GameObject* copy = holder->find(name);
        ASSERT_NE(copy, nullptr) << name;
        // Neither generator nor scroller may survive on a copy: the original does the building and
        // the scrolling for the whole row.
        EXPECT_EQ(copy->getComponent<GenerateBackground>(), nullptr);
        EXPECT_EQ(copy->getComponent<ParralaxObject>(), nullptr);
        EXPECT_EQ(copy->getComponent<vv::MeshFilter>()->mesh, g.mesh) << "the copies show the same strip";
    }
    // One strip to the left of the layer, -10 - 40 = -50, and one to the right, -10 + 40 = 30. The
    // camera is at x = 0, so scrolling adds nothing.
    EXPECT_FLOAT_EQ(holder->find("Far [0]")->transform().position().x, -50);
    EXPECT_FLOAT_EQ(holder->find("Far [2]")->transform().position().x, 30);
}

TEST_F(GenerateBackgroundTest, SettingsItCannotKeepAreMendedWithAWarning) {
    struct Case {
        const char* name;
        void (*set)(GenerateBackground&);
        const char* warning;
    };
    // The first two cases resolve a conflict by switching one option off, the last two raise a
    // size to the smallest that makes a strip. The texts for narrow and flat begin with the
    // object's name, which is why the case name is passed to layer().
    const Case cases[] = {
        {"overtime", [](GenerateBackground& g) { g.buildOverTime = true, g.drawLine = true; },
         "Line Drawing unavailable with Build Over Time. Draw Line has been disabled"},
        {"repeat", [](GenerateBackground& g) { g.buildOverTime = true, g.repeatBuild = true; },
         "Cannot have Repeat Build & Build Over Time enabled. Build Over Time has been disabled"},
        {"narrow", [](GenerateBackground& g) { g.xSize = 1, g.drawLine = true; }, "narrow: xSize 1 cannot make a strip; raised to 2"},
        {"flat", [](GenerateBackground& g) { g.ySize = 0, g.drawLine = true; }, "flat: ySize 0 cannot make a strip; raised to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        GenerateBackground& g = layer(c.name);
        c.set(g);
        frames(3);
        // Three frames but a single line: the setting is mended when it is reported, so later
        // frames find nothing to complain about.
        EXPECT_EQ(log.count(c.warning), 1);
        EXPECT_GT(g.mesh->triangles().size(), 0u);
    }
}

TEST_F(GenerateBackgroundTest, LoopChangedWhileRunningIsSwitchedOffForGood) {
    GenerateBackground& g = layer("Hills");
    g.loop = true;
    frames(1);
    // The first change is reported and loop is forced off. The two frames after it must stay
    // quiet, and switching loop on again then counts as a second change, which gives the two
    // warnings below.
    g.loop = false;
    frames(3);
    g.loop = true;
    frames(1);
    EXPECT_EQ(log.count("Loop cannot be changed during runtime. Loop has been disabled - please check generated backgrounds"), 2);
    EXPECT_FALSE(g.loopInitial);
}

TEST_F(GenerateBackgroundTest, ARepeatedBuildTakesNewSettingsAndItsOwnRange) {
    GenerateBackground& g = layer("Hills");
    g.repeatBuild = true;
    g.yScale = 30;
    frames(1);
    const float tall = g.maxBGHeight;
    // The next frame rebuilds with the new scale. If the old maximum were carried over,
    // maxBGHeight would stay at the tall value and the low hills would reach just the dark part of
    // the gradient.
    g.yScale = 1;
    frames(1);
    EXPECT_LT(g.maxBGHeight, tall - 10);
    float brightest = 0;
    for (const vv::Color& c : g.mesh->colors()) brightest = std::max(brightest, c.r);
    EXPECT_FLOAT_EQ(brightest, 1.0f) << "the colours span the new range";
}

TEST_F(GenerateBackgroundTest, BuildingOverTimeAddsACellEachDelay) {
    GenerateBackground& g = layer("Hills");
    g.xSize = 4;
    g.ySize = 2;
    g.buildOverTime = true;
    g.buildDelay = 0.5f;
    // On scaled time the delay would never run out here, and the strip would stay at its first
    // cell.
    engine.setTimeScale(0); // real seconds count, not scaled ones
    frames(1);
    // The first cell comes at once, without waiting for a delay: 6 indices.
    EXPECT_EQ(g.mesh->triangles().size(), 6u);
    // 31 frames are about 0.52 s, past one delay of 0.5 s and well short of two, so exactly one
    // cell is added.
    frames(31);
    EXPECT_EQ(g.mesh->triangles().size(), 12u);
    // Three more seconds hold six delays, which brings the count from 2 to the full 4 * 2 = 8
    // cells.
    frames(6 * 30);
    EXPECT_EQ(g.mesh->triangles().size(), 8u * 6u);
}

} // namespace
} // namespace velvane::scenery
