/*
 * Draws small scenes off-screen and compares single pixels with colours worked out by hand. A test
 * places a camera and some objects, runs a frame and reads the picture at points whose content is
 * known, often through the camera's own world-to-screen mapping. Unlit materials are used where
 * the exact colour matters, and lit ones only where the light itself is tested. The later tests
 * follow other ways a frame is used: render textures, enlarged captures, overlays and reads of the
 * screen on demand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/particles/ParticleSystem.h"
#include "tests/support/HeadlessGl.h"

using namespace vv;

namespace {

// The render system's pictures of small scenes, drawn off-screen.
class RenderScene : public HeadlessGlTest {
protected:
    void SetUp() override {
        // The render settings are shared by the whole program, so values left by an earlier test,
        // such as the shadow resolution, must be cleared first. The fixed ambient light of 0.2 is
        // part of the expected colours below.
        RenderSettings::reset();
        RenderSettings::setAmbientLight({0.2f, 0.2f, 0.2f, 1});
        HeadlessGlTest::SetUp();
    }

    // The direction is the way the light travels, not the way to the sun. The component is
    // returned so that a test can change its shadows between frames.
    Light& sun(Vector3 direction, float intensity, LightShadows shadows = LightShadows::None) {
        GameObject& o = engine.createObject("Sun");
        o.transform().setRotation(Quaternion::lookRotation(direction));
        Light& l = o.addComponent<Light>();
        l.intensity = intensity;
        l.shadows = shadows;
        return l;
    }

    GameObject& shape(PrimitiveType type, Vector3 position, Vector3 scale, std::shared_ptr<Material> material) {
        GameObject& o = createPrimitive(type);
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.getComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
        return o;
    }

    // The sprite has no texture, so it shows as a patch of its plain colour. Order and z are the
    // two values that decide what covers what.
    GameObject& flatSprite(Color color, int order, float z = 0) {
        GameObject& o = engine.createObject("Sprite");
        o.transform().setPosition({0, 0, z});
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = Sprite::create(nullptr, {0, 0, 100, 100});
        s.color = color;
        s.sortingOrder = order;
        return o;
    }

    // Alpha is not compared. A tolerance of 0 demands the exact colour.
    static void expectNear(Color32 got, Color32 want, int tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }
};

TEST_F(RenderScene, LitRedCubeShowsItsLitColourAtTheCentre) {
    camera({0, 0, -4}, {0, 0, 0});
    // The light shines along the view, straight onto the cube's front face: ambient 0.2 plus
    // 0.5 of direct light makes 0.7 of the red.
    sun(Vector3::forward(), 0.5f);
    shape(PrimitiveType::Cube, {0, 0, 0}, {2, 2, 2}, Material::create(Color::red()));
    const auto picture = frame();
    ASSERT_EQ(picture->width(), kWidth);
    ASSERT_EQ(picture->height(), kHeight);
    // 0.7 * 255 is 178.5, hence 179 with a little room for rounding. The corner pixel lies outside
    // the cube and must be the untouched background.
    expectNear(picture->getPixel(kWidth / 2, kHeight / 2), {179, 0, 0, 255}, 2, "cube centre");
    expectNear(picture->getPixel(3, 3), {0, 0, 255, 255}, 0, "background corner");
}

TEST_F(RenderScene, ShadowLevelsDarkenTheGroundUnderAnObject) {
    struct Case {
        LightShadows shadows;
        bool darker;
    };
    RenderSettings::shadowResolution = 1024;
    Camera& c = camera({0, 10, 0}, {90, 0, 0});
    // Seen straight down and without perspective, the raised slab covers just the ground below it,
    // from x = -0.5 to 0.5, and leaves its shadow in view.
    c.orthographic = true;
    c.orthographicSize = 4;
    // From up-left: the slab 1 m above the ground throws its shadow 1 m to the right.
    Light& light = sun(Vector3{1, -1, 0}.normalized(), 1.0f);
    shape(PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, Material::create(Color::white()));
    shape(PrimitiveType::Cube, {0, 1, 0}, {1, 0.2f, 1}, Material::create(Color::white()));
    // Only the light's shadow setting changes between the three frames, so any difference in the
    // picture comes from it.
    for (const Case& k : {Case{LightShadows::None, false}, Case{LightShadows::Hard, true}, Case{LightShadows::Soft, true}}) {
        light.shadows = k.shadows;
        const auto picture = frame();
        // The slab's shadow is centred on x = 1, so this point lies well inside it and clear of
        // the slab. The point at x = -2.5 is on the side facing the light and stays lit.
        const Vector3 shaded = c.worldToScreenPoint({1, 0, 0});
        const Vector3 open = c.worldToScreenPoint({-2.5f, 0, 0});
        const int inShadow = picture->getPixel(static_cast<int>(shaded.x), static_cast<int>(shaded.y)).r;
        const int inLight = picture->getPixel(static_cast<int>(open.x), static_cast<int>(open.y)).r;
        // Lit ground: 0.2 ambient + cos 45 degrees of light; in shadow only the ambient.
        EXPECT_NEAR(inLight, 231, 3) << static_cast<int>(k.shadows);
        // Full light gives (0.2 + 0.707) * 255 = 231 and ambient alone 0.2 * 255 = 51. Without
        // shadows both points must match exactly.
        if (k.darker)
            EXPECT_NEAR(inShadow, 51, 6) << static_cast<int>(k.shadows);
        else
            EXPECT_EQ(inShadow, inLight);
    }
}

TEST_F(RenderScene, SortingOrderDecidesWhichSpriteIsOnTop) {
    Camera& c = camera({0, 0, -10}, {0, 0, 0});
    c.orthographic = true;
    c.orthographicSize = 1;
    // Both sprites lie at z = 0, so distance cannot settle the matter and only the sorting order
    // is tested.
    GameObject& red = flatSprite(Color::red(), 2);
    flatSprite(Color::green(), 1);
    expectNear(frame()->getPixel(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 0, "red has the higher order");
    red.getComponent<SpriteRenderer>()->sortingOrder = 0;
    expectNear(frame()->getPixel(kWidth / 2, kHeight / 2), {0, 255, 0, 255}, 0, "now green does");
    // Same order: the farther one is drawn first, the nearer one covers it.
    red.getComponent<SpriteRenderer>()->sortingOrder = 1;
    // With the camera at z = -10, red is now 9 units away and green still 10.
    red.transform().setPosition({0, 0, -1});
    expectNear(frame()->getPixel(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 0, "red is nearer");
}

TEST_F(RenderScene, TransparentMaterialsBlendWithWhatIsBehind) {
    camera({0, 0, -5}, {0, 0, 0});
    shape(PrimitiveType::Cube, {0, 0, 2}, {6, 6, 1}, Material::create(Color::red(), MaterialShader::Unlit));
    // Half of white over red gives 0.5 * 1 + 0.5 * 1 for red and 0.5 * 1 + 0.5 * 0 for green and
    // blue, which is 255, 128, 128. The large cube behind fills the centre of the view.
    auto ghost = Material::create({1, 1, 1, 0.5f}, MaterialShader::Unlit);
    ghost->transparent = true;
    shape(PrimitiveType::Quad, {0, 0, 0}, {2, 2, 1}, ghost);
    expectNear(frame()->getPixel(kWidth / 2, kHeight / 2), {255, 128, 128, 255}, 2, "half white over red");
}

TEST_F(RenderScene, CameraDrawsIntoItsRenderTexture) {
    Camera& screen = camera({0, 0, -5}, {0, 0, 0}, Color::black());
    // The quad stands right in front of this camera too, so a black centre shows that the
    // preview's drawing did not spill onto the screen.
    screen.cullingMask = 0; // the screen shows nothing but its clear colour
    GameObject& o = engine.createObject("Preview");
    o.transform().setPosition({0, 0, -3});
    Camera& preview = o.addComponent<Camera>();
    preview.clearFlags = CameraClear::SolidColor;
    preview.backgroundColor = Color::yellow();
    preview.targetTexture = RenderTexture::create(64, 32);
    shape(PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1}, Material::create(Color::green(), MaterialShader::Unlit));
    // One frame serves both cameras, so the preview's texture is filled before it is read below.
    const auto screenPicture = frame();
    expectNear(screenPicture->getPixel(kWidth / 2, kHeight / 2), {0, 0, 0, 255}, 0, "screen");
    const auto picture = preview.targetTexture->toTexture2D();
    ASSERT_EQ(picture->width(), 64);
    ASSERT_EQ(picture->height(), 32);
    // The middle of the 64 x 32 texture falls on the quad, and the pixel near the corner falls
    // beside it.
    expectNear(picture->getPixel(32, 16), {0, 255, 0, 255}, 0, "quad in the preview");
    expectNear(picture->getPixel(1, 1), {255, 255, 0, 255}, 0, "preview background");
}

TEST_F(RenderScene, SuperSizedCaptureDrawsTheSameFrameLarger) {
    camera({0, 0, -4}, {0, 0, 0});
    shape(PrimitiveType::Sphere, {0, 0, 0}, {2, 2, 2}, Material::create(Color::green(), MaterialShader::Unlit));
    std::shared_ptr<Texture2D> large;
    // The callback is handed a reference, so the picture is copied to keep it beyond the call. The
    // request is met by the next frame that runs.
    render->requestCapture([&](const Texture2D& t) { large = std::make_shared<Texture2D>(t); }, 3);
    engine.runFrame(1.0 / 60.0);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width(), kWidth * 3);
    EXPECT_EQ(large->height(), kHeight * 3);
    // A frame drawn at its normal size into one corner of the larger picture would not reach this
    // point, so the check proves that the drawing itself was enlarged.
    expectNear(large->getPixel(kWidth * 3 / 2, kHeight * 3 / 2), {0, 255, 0, 255}, 0, "sphere");
    expectNear(large->getPixel(2, 2), {0, 0, 255, 255}, 0, "background");

    const auto dir = std::filesystem::temp_directory_path() / "vv_render_capture";
    const std::string path = (dir / "shot.png").string();
    // No frame is run by the test here: when this call returns, the file is already written and
    // can be loaded. At twice the size, the centre is at (kWidth, kHeight).
    const auto written = ScreenCapture::captureToFile(path, 2);
    ASSERT_TRUE(written) << written.reason();
    const auto file = ImageCodec::loadTexture(path);
    EXPECT_EQ(file->width(), kWidth * 2);
    EXPECT_EQ(file->height(), kHeight * 2);
    expectNear(file->getPixel(kWidth, kHeight), {0, 255, 0, 255}, 0, "sphere in the file");
    std::filesystem::remove_all(dir);
}

TEST_F(RenderScene, ParticlesAndLinesFaceTheCamera) {
    // A turned camera sees both flat: they are built facing it.
    Camera& c = camera({0, 1, -6}, {10, 30, 0}, Color::black());
    GameObject& emitter = engine.createObject("Sparks");
    emitter.transform().setPosition({1, 0, 1});
    auto& particles = emitter.addComponent<ParticleSystem>();
    // With no automatic play, no speed and a point as the shape, the single emitted particle stays
    // exactly at the emitter, so its place on the screen can be computed.
    particles.main.playOnAwake = false;
    particles.main.startSpeed = 0;
    particles.main.startSize = 1.5f;
    particles.shape.type = ParticleShapeType::Point;
    auto red = Material::create(Color::red(), MaterialShader::Unlit);
    // White leaves the material's red unchanged, which allows an exact comparison.
    red->mainTexture = Texture2D::create(1, 1, Color::white());
    particles.material = red;
    particles.emit(1);
    GameObject& lineObject = engine.createObject("Line");
    auto& line = lineObject.addComponent<LineRenderer>();
    line.positions = {{-3, 1.5f, 0}, {-1, 1.5f, 0}};
    line.setWidth(0.4f);
    line.setColor(Color::green());
    const auto picture = frame();
    const Vector3 spark = c.worldToScreenPoint({1, 0, 1});
    // This is the midpoint between the line's two ends.
    const Vector3 middle = c.worldToScreenPoint({-2, 1.5f, 0});
    expectNear(picture->getPixel(static_cast<int>(spark.x), static_cast<int>(spark.y)), {255, 0, 0, 255}, 0, "particle");
    expectNear(picture->getPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), {0, 255, 0, 255}, 0, "line");
    // The second frame must be black at the same two pixels, which proves that the colours came
    // from the particle and the line.
    particles.clear();
    line.setEnabled(false);
    const auto empty = frame();
    expectNear(empty->getPixel(static_cast<int>(spark.x), static_cast<int>(spark.y)), {0, 0, 0, 255}, 0, "no particle");
    expectNear(empty->getPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), {0, 0, 0, 255}, 0, "no line");
}

// Reads the screen's centre while it draws, which shows what was drawn before it.
class ProbeOverlay : public RenderOverlay {
public:
    explicit ProbeOverlay(int order) : m_order(order) {}
    void drawOverlay(int width, int height) override {
        // Packs both sizes into one number: 320 x 240 becomes 3200240. The height must stay below
        // 10000 for the two to remain apart.
        sizes.push_back(width * 10000 + height);
        Texture2D probe(1, 1);
        probe.readPixels({static_cast<float>(width / 2), static_cast<float>(height / 2), 1, 1});
        seen = probe.getPixel(0, 0);
        calls.push_back(m_order);
        // Several probes can share one list, which then shows their order relative to each other;
        // calls only counts this probe's own.
        if (log) log->push_back(m_order);
    }
    int overlayOrder() const override { return m_order; }
    std::vector<int> sizes;
    std::vector<int> calls;
    std::vector<int>* log = nullptr;
    Color32 seen;

private:
    int m_order;
};

TEST_F(RenderScene, OverlaysDrawAfterTheSceneInTheirOrder) {
    camera({0, 0, -4}, {0, 0, 0});
    shape(PrimitiveType::Cube, {0, 0, 0}, {2, 2, 2}, Material::create(Color::red(), MaterialShader::Unlit));
    std::vector<int> order;
    // The later one is registered first, so the order -1, 5 can only come from overlayOrder.
    ProbeOverlay late(5), early(-1);
    late.log = early.log = &order;
    render->addOverlay(late);
    render->addOverlay(early);
    engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(order, (std::vector<int>{-1, 5}));
    expectNear(early.seen, {255, 0, 0, 255}, 0, "the cube was drawn before the overlay");
    EXPECT_EQ(early.sizes, (std::vector<int>{kWidth * 10000 + kHeight}));
    render->removeOverlay(late);
    engine.runFrame(1.0 / 60.0);
    // The removed overlay stays at one call while the other gets its second.
    EXPECT_EQ(late.calls.size(), 1u);
    EXPECT_EQ(early.calls.size(), 2u);
}

// Headless runs draw on demand: a read of the screen draws the frame it would otherwise miss,
// and an overlay reading during that drawing sees what was drawn before it.
TEST_F(RenderScene, ReadingTheScreenOnDemandShowsTheSceneAsItStands) {
    render->setDrawOnDemand(true);
    camera({0, 0, -4}, {0, 0, 0});
    GameObject& cube = shape(PrimitiveType::Cube, {0, 0, 0}, {2, 2, 2}, Material::create(Color::red(), MaterialShader::Unlit));
    ProbeOverlay probe(0);
    render->addOverlay(probe);
    const Rect centre{kWidth / 2, kHeight / 2, 1, 1};
    Texture2D pixel(1, 1);
    const struct {
        Color color;
        bool shown;
        Color32 want;
        const char* what;
    } steps[] = {{Color::red(), true, {255, 0, 0, 255}, "the red cube"},
                 {Color::green(), true, {0, 255, 0, 255}, "the cube turned green"},
                 {Color::green(), false, {0, 0, 255, 255}, "the cube gone: the background"}};
    // Each step changes the scene and runs a frame before reading, so a picture kept from the step
    // before would show the wrong colour.
    for (const auto& step : steps) {
        cube.getComponent<MeshRenderer>()->setSharedMaterial(Material::create(step.color, MaterialShader::Unlit));
        cube.setActive(step.shown);
        engine.runFrame(1.0 / 60.0);
        ASSERT_TRUE(pixel.readPixels(centre)) << step.what;
        expectNear(pixel.getPixel(0, 0), step.want, 0, step.what);
        expectNear(probe.seen, step.want, 0, step.what);
    }
    // The probe itself reads the screen while drawing. If that read started another frame, the
    // count would exceed 3.
    EXPECT_EQ(probe.calls.size(), 3u) << "one frame drawn for each read";
    render->removeOverlay(probe);
}

} // namespace
