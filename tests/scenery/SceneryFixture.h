#pragma once
// A headless engine with an orthographic main camera (half height 5 m, 16:9 from the default
// screen) and a log capture, for the scenery components.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        vv::Screen::setSize(1280, 720);
        vv::Random::shared().reseed(7);
        cameraObject = &engine.createObject("Main Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->transform().setPosition({0, 0, -10});
        camera = &cameraObject->addComponent<vv::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
    }
    void TearDown() override { engine.shutdown(); }

    void frames(int n) { engine.runFrames(n, 1.0 / 60); }
    void moveCamera(float x) {
        vv::Vector3 p = cameraObject->transform().position();
        p.x = x;
        cameraObject->transform().setPosition(p);
    }

    vv::LogCapture log;
    vv::Engine engine;
    vv::GameObject* cameraObject = nullptr;
    vv::Camera* camera = nullptr;
};
