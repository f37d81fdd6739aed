#pragma once
// What a sharing test runs: a real HTTP peer for the level pool, the stores in a temporary
// folder, and an engine with physics, input and the network, the log captured.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/net/NetSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempStores.h"

namespace velvane::sharing {

struct PoolGame {
    vv::test::LocalServer pool;
    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    vv::NetSystem net{engine};
};

} // namespace velvane::sharing
