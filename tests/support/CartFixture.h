#pragma once
// A ride in miniature on real physics: an engine with the physics world and the input system
// (a 1280x720 screen), a real store in a temporary folder, flat test roads made like the
// track's (a triangle surface in the x–y plane, 3 m wide), the cart from the template, and a
// ride manager in builder mode so that no heart or carrier is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/cart/CartTemplate.h"
#include "content/cart/RideSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"
#include "tests/support/TempStores.h"

namespace velvane::ride {

class CartFixture : public ::testing::Test {
protected:
    void TearDown() override { engine.shutdown(); }

    // A flat road surface at height y from x = fromX along −x for length metres.
    vv::GameObject& ground(const std::string& name, float fromX, float length, float y = 0) {
        vv::CollisionMesh surface;
        const int pieces = std::max(1, static_cast<int>(length / 10));
        for (int i = 0; i <= pieces; ++i) {
            const float x = fromX - length * static_cast<float>(i) / static_cast<float>(pieces);
            surface.vertices.push_back({x, y, -1.5f});
            surface.vertices.push_back({x, y, 1.5f});
        }
        for (int i = 0; i < pieces; ++i) {
            const int a = 2 * i;
            surface.triangles.insert(surface.triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        vv::GameObject& o = engine.createObject(name);
        o.addComponent<vv::MeshCollider>().setSharedMesh(std::move(surface));
        return o;
    }

    // The cart with its origin at x, kRestHeight + lift above groundY, and a ride manager in
    // builder mode.
    content::cart::Cart& makeCart(float x = 0, float staminaCoef = 10, float groundY = 0, float lift = 0) {
        vv::Engine::ActivationBatch batch(engine);
        vv::GameObject& smObject = engine.createObject("SessionManager");
        smObject.setTag("sm");
        session = &smObject.addComponent<SessionManager>();
        session->BuildingLevel = true;
        content::cart::CartSettings settings;
        settings.position = {x, groundY + content::cart::kRestHeight + lift, 0};
        settings.staminaCoef = staminaCoef;
        cart = content::cart::buildCart(engine.activeScene(), settings, sounds);
        cart.controller->sm = session;
        session->Dravo = cart.root;
        session->Ben = cart.ben;
        return cart;
    }

    // A road from x = 20 for length metres with the cart on it, settled for a second.
    void settleOnRoad(float length) {
        ground("road", 20, length);
        makeCart();
        runSeconds(1);
    }

    // A finger held at pixel x (from the left) of the 1280x720 screen, or lifted.
    void press(float x) { input.queuePointerDown({x, 360}); }
    void lift(float x) { input.queuePointerUp({x, 360}); }

    void runSeconds(double seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60.0)), 1.0 / 60.0); }
    void runFrame() { engine.runFrame(1.0 / 60.0); }

    float speed() const { return cart.body->velocity().length(); }
    int groundedWheels() const {
        int n = 0;
        for (const auto& w : cart.controller->wheels) n += w->isGrounded() ? 1 : 0;
        return n;
    }
    vv::Vector3 position() const { return cart.root->transform().position(); }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    content::cart::RideSounds sounds = content::cart::RideSounds::load(content::assetPath("sounds"));
    content::cart::Cart cart;
    SessionManager* session = nullptr;
};

} // namespace velvane::ride
