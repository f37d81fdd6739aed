#include "platform/net/NetSystem.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/net/backend/Transfers.h"

namespace vv {
namespace {
thread_local NetSystem* s_current = nullptr;
}

NetSystem::NetSystem(Engine& engine) : m_engine(engine), m_transfers(std::make_unique<backend::Transfers>()) {
    assert(!s_current && "one NetSystem at a time");
    s_current = this;
    m_engine.addSystem(*this);
}

NetSystem::~NetSystem() {
    m_engine.removeSystem(*this);
    s_current = nullptr;
}

NetSystem* NetSystem::current() { return s_current; }

int NetSystem::inFlight() const { return m_transfers->inFlight(); }

void NetSystem::pump(bool waitForAll) { m_transfers->pump(waitForAll); }

void NetSystem::beforeFrame(Engine&) { pump(m_lockstep); }

} // namespace vv
