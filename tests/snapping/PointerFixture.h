#pragma once
// Snapping under a pointer: a camera, the input system and an owner that counts what a drag
// tells it.
#include "SnapFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "snapping/DragDropAction3D.h"
#include "snapping/IDragActionSource.h"
#include "snapping/JoineryScene.h"

namespace velvane::snapping::test {

struct Owner : IDragActionSource {
    int snapped = 0;
    int ended = 0;
    SnapSocket* onto = nullptr;
    void DropCompletedOrCancelled() override { ++ended; }
    void SnappedOntoButNotDroppedYet(SnapSocket&, SnapPiece*, SnapSocket& socketSnappedOnto) override {
        ++snapped;
        onto = &socketSnappedOnto;
    }
};

// An orthographic camera looking along +z at the x–y plane, 36 pixels a metre, the pointer
// (its collider picker casting from the camera), and scene settings with diagnostics off.
class PointerFixture : public SnapFixture {
protected:
    void SetUp() override {
        vv::Screen::setSize(1280, 720);
        vv::GameObject& o = engine.createObject("Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 0, -20});
        camera = &o.addComponent<vv::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10;
        vv::GameObject& settings = engine.createObject("Settings");
        settings.setActive(false);
        settings.addComponent<JoineryScene>().showDebugMessages = false;
        settings.setActive(true);
        input.setColliderPicker([this](vv::Vector2 pixels) -> vv::GameObject* {
            vv::RaycastHit hit;
            if (!vv::Physics::raycast(camera->screenPointToRay(pixels), hit)) return nullptr;
            return &hit.collider->gameObject();
        });
    }
    vv::Vector2 screen(vv::Vector3 world) const { return vv::toVector2(camera->worldToScreenPoint(world)); }
    void pointAt(vv::Vector3 world) {
        input.queuePointerMove(screen(world));
        engine.runFrames(1);
    }
    // Presses at a world point, then moves by `by` in steps, updating the drag each frame.
    void press(DragDropAction3D& drag, SnapPiece& piece, vv::Vector3 at) {
        pointAt(at);
        drag.StartDrag(piece.gameObject(), &owner);
    }
    void moveTo(DragDropAction3D& drag, vv::Vector3 at) {
        pointAt(at);
        drag.UpdateDrag();
    }
    vv::InputSystem input{engine};
    vv::Camera* camera = nullptr;
    Owner owner;
    std::shared_ptr<vv::Material> see = vv::Material::create({1, 1, 1, 0.4f});
};

} // namespace velvane::snapping::test
