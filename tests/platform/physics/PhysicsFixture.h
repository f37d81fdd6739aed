#pragma once
// A live engine with a physics world and helpers to build bodies and static boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace vv::test {

class PhysicsFixture : public ::testing::Test {
protected:
    GameObject& staticBox(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation = {}) {
        GameObject& o = engine.createObject(name);
        o.transform().setPositionAndRotation(position, rotation);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    Rigidbody& dynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(), float mass = 1) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().setSize(size);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    // Frames of 1/60 s, as the headless runner drives the engine.
    void runSeconds(double seconds) { engine.runFrames(static_cast<int>(std::lround(seconds * 60.0)), 1.0 / 60.0); }

    Engine engine;
    PhysicsWorld physics{engine};
};

} // namespace vv::test
