#pragma once
// A live engine with a physics world and a log capture, and helpers that build pieces the way
// the module templates are laid out: a root with a SnapPiece, sockets below its "Sockets".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapJoint.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping::test {

class SnapFixture : public ::testing::Test {
protected:
    void TearDown() override { engine.shutdown(); }

    SnapPiece& piece(const std::string& name, vv::Vector3 position = {}, vv::Quaternion rotation = {},
                     vv::GameObject* parent = nullptr) {
        vv::GameObject& o = engine.createObject(name);
        if (parent) o.setParent(parent, false);
        o.transform().setPositionAndRotation(position, rotation);
        return o.addComponent<SnapPiece>();
    }
    // A socket at a local position of the piece whose out direction (+Z) points along localOut.
    SnapSocket& socket(SnapPiece& p, const std::string& name, vv::Vector3 localPosition, vv::Vector3 localOut,
                       std::shared_ptr<SnapJoint> joint = nullptr) {
        SnapSocket& s = p.CreateSocket(name);
        s.transform().setLocalPosition(localPosition);
        s.transform().setLocalRotation(vv::Quaternion::lookRotation(localOut));
        s.sharedJoint = joint ? std::move(joint) : track;
        return s;
    }
    // A 2 m module along x: "entry" on its +x end pointing +x, "exit" on its −x end pointing −x.
    SnapPiece& module(const std::string& name, vv::Vector3 position = {}, vv::Quaternion rotation = {}) {
        SnapPiece& p = piece(name, position, rotation);
        socket(p, "entry", {1, 0, 0}, vv::Vector3::right());
        socket(p, "exit", {-1, 0, 0}, vv::Vector3::left());
        p.gameObject().addComponent<vv::BoxCollider>().setSize({2, 1, 1});
        return p;
    }
    static SnapSocket& sock(SnapPiece& p, const std::string& name) { return *p.GetFirstSocketNamed(name); }
    // Snaps b's entry onto a's exit, building the road towards −x.
    static void chain(SnapPiece& a, SnapPiece& b, bool removeFromOriginalGroup = true) {
        ASSERT_TRUE(sock(b, "entry").SnapTo(sock(a, "exit"), true, removeFromOriginalGroup));
    }
    static bool linked(SnapSocket& a, SnapSocket& b) { return a.socketConnectedTo == &b && b.socketConnectedTo == &a; }
    static bool meet(const SnapSocket& a, const SnapSocket& b) {
        return vv::approxEqual(a.attachPoint(), b.attachPoint(), 1e-4f) &&
               vv::approxEqual(a.outVector(), -b.outVector(), 1e-4f) &&
               vv::approxEqual(a.upVector(), b.upVector(), 1e-4f);
    }

    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::LogCapture logs;
    std::shared_ptr<SnapJoint> track = std::make_shared<SelfMatchingJoint>();
};

} // namespace velvane::snapping::test
