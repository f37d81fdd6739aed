/*
 * Builds a chassis body with child wheel objects in the caller's engine and returns a small handle
 * for driving it and reading its ground contact. The handle holds plain pointers into that engine,
 * so it must not be used after the engine or the cart is gone.
 */
#pragma once
// A planar cart facing +X on four wheels, built like the game's: it moves in the x-y plane only.
#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vv::test {

struct TestCart {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    bool allGrounded() const {
        return std::all_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->isGrounded(); });
    }
    // Not the opposite of allGrounded: with just some wheels touching, both return false.
    bool airborne() const {
        return std::none_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->isGrounded(); });
    }
    void setMotor(float torque) {
        for (WheelCollider* w : wheels) w->setMotorTorque(torque);
    }
};

inline TestCart makeCart(Engine& engine, Vector3 position) {
    TestCart cart;
    GameObject& chassis = engine.createObject("cart");
    // The yaw of 90 degrees turns local +z to world +x, so the 2.0 side of the box becomes the
    // cart's length.
    chassis.transform().setPositionAndRotation(position, Quaternion::euler(0, 90, 0));
    chassis.addComponent<BoxCollider>().setSize({1.0f, 0.4f, 2.0f});
    cart.body = &chassis.addComponent<Rigidbody>();
    cart.body->setMass(200);
    // Leaves movement in x and y and pitching about z free, which a ramp needs.
    cart.body->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                              RigidbodyConstraints::FreezeRotationY);
    size_t i = 0;
    // The outer loop runs along the cart, so wheels 0 and 1 are the front pair and 2 and 3 the
    // rear.
    for (float z : {0.7f, -0.7f})
        for (float x : {-0.6f, 0.6f}) {
            GameObject& w = engine.createObject("wheel", &chassis);
            w.transform().setLocalPosition({x, -0.1f, z});
            WheelCollider& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(0.3f);
            wheel.setSuspensionDistance(0.2f);
            wheel.setSuspensionSpring({20000, 2000, 0.5f});
            cart.wheels[i++] = &wheel;
        }
    return cart;
}

} // namespace vv::test
