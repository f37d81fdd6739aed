/*
 * Runs the engine and render system on a device without OpenGL and checks that callers still get
 * usable answers. Frames run, overlays are called and captures have the right size, but the
 * pictures hold only the camera's clear colour, and the log says so once. SDL events still travel
 * through the device to its listeners.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture2D.h"

using namespace vv;

namespace {

// Records what the overlay was told on its last call. sawGl starts as true, so a false can only
// come from a real draw.
class CountingOverlay : public RenderOverlay {
public:
    void drawOverlay(int width, int height) override {
        ++calls;
        lastWidth = width;
        lastHeight = height;
        sawGl = GraphicsDevice::current()->hasGl();
    }
    int calls = 0, lastWidth = 0, lastHeight = 0;
    bool sawGl = true;
};

class NullDevice : public ::testing::Test {
protected:
    void SetUp() override {
        device = GraphicsDevice::create(GraphicsMode::Null, 400, 300);
        render = std::make_unique<RenderSystem>(engine, *device);
    }
    void TearDown() override {
        // The render system was built on the device, so it has to go first.
        render.reset();
        device.reset();
    }

    LogCapture log;
    Engine engine;
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(NullDevice, EverythingRunsAndTheLogSaysSoOnce) {
    EXPECT_FALSE(device->hasGl());
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 300);
    GameObject& cam = engine.createObject("Camera");
    Camera& camera = cam.addComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {0, 1, 0, 1};
    createPrimitive(PrimitiveType::Cube);
    GameObject& previewObject = engine.createObject("Preview");
    Camera& preview = previewObject.addComponent<Camera>();
    preview.clearFlags = CameraClear::SolidColor;
    preview.backgroundColor = Color::yellow();
    preview.targetTexture = RenderTexture::create(8, 4);
    CountingOverlay overlay;
    render->addOverlay(overlay);
    engine.runFrames(3);
    EXPECT_EQ(overlay.calls, 3);
    EXPECT_FALSE(overlay.sawGl);
    EXPECT_EQ(overlay.lastWidth, 400);

    const auto first = ScreenCapture::captureToTexture();
    const auto second = ScreenCapture::captureToTexture(2);
    EXPECT_EQ(first->width(), 400);
    EXPECT_EQ(first->height(), 300);
    EXPECT_EQ(second->width(), 800);
    // The scene has a cube, yet every pixel is the camera's green, as nothing is drawn.
    for (Color32 c : first->getPixels32()) ASSERT_EQ(c, (Color32{0, 255, 0, 255}));
    const auto previewPicture = preview.targetTexture->toTexture2D();
    EXPECT_EQ(previewPicture->width(), 8);
    EXPECT_EQ(previewPicture->getPixel(3, 2), (Color32{255, 255, 0, 255}));
    // Three frames and several captures have run by now, so a message logged per frame or per
    // capture would push these counts above 1.
    EXPECT_EQ(log.count("no graphics device: drawing is off"), 1);
    EXPECT_EQ(log.count("captures show only the clear colour"), 1);
    // The overlay is a local object and the render system outlives this test body, so it must be
    // taken off before it goes.
    render->removeOverlay(overlay);
}

TEST_F(NullDevice, PumpedEventsReachListenersUntilQuit) {
    std::vector<Uint32> seen;
    // Listeners get an untyped pointer, which here points to an SDL_Event.
    const int id = device->addEventListener([&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    EXPECT_TRUE(device->pumpEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event makes pumpEvents return false, but it still reaches the listener, as the list
    // below shows.
    EXPECT_FALSE(device->pumpEvents());
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT, SDL_QUIT}));
    // The listener holds a reference to the local list seen, while the device lives on until
    // TearDown.
    device->removeEventListener(id);
    EXPECT_FALSE(device->pumpEvents()) << "a quit stays";
}

} // namespace
