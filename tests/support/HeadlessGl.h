#pragma once
// Off-screen drawing for the render and UI tests: SDL's offscreen driver on the machine's GL
// (Mesa's software rasteriser where there is no GPU), a kWidth x kHeight screen and a render
// system on it. A test is skipped where no GL context can be made; a fixture that derives
// from this one calls its SetUp first and returns when the test was skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture2D.h"

class HeadlessGlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
    }

    void SetUp() override {
        device = vv::GraphicsDevice::create(vv::GraphicsMode::Headless, kWidth, kHeight);
        ASSERT_TRUE(device);
        if (!device->hasGl()) GTEST_SKIP() << "no OpenGL context can be made here; off-screen drawing is not tested";
        render = std::make_unique<vv::RenderSystem>(engine, *device);
    }

    void TearDown() override {
        render.reset();
        device.reset();
    }

    // The main camera, clearing to the background colour.
    vv::Camera& camera(vv::Vector3 position = {}, vv::Vector3 euler = {}, vv::Color background = vv::Color::blue()) {
        vv::GameObject& o = engine.createObject("Camera");
        o.setTag("MainCamera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        vv::Camera& c = o.addComponent<vv::Camera>();
        c.clearFlags = vv::CameraClear::SolidColor;
        c.backgroundColor = background;
        return c;
    }

    // Runs a frame and captures what it drew.
    std::shared_ptr<vv::Texture2D> frame(int superSize = 1) {
        engine.runFrame(1.0 / 60.0);
        return vv::ScreenCapture::captureToTexture(superSize);
    }

    vv::Engine engine;
    std::unique_ptr<vv::GraphicsDevice> device;
    std::unique_ptr<vv::RenderSystem> render;
};
