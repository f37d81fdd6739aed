/*
 * Drives transfers and mails from the engine's frame hook. Each pump moves the transfers first,
 * then reports the mails that have ended and keeps the others for a later pump.
 */
#include "platform/net/NetSystem.h"

#include <cassert>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/backend/Transfers.h"
#include "platform/net/detail/MailSending.h"

namespace vv {
namespace {
// One pointer per thread: current() gives null on a thread that did not create the system.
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

void NetSystem::addMail(std::shared_ptr<detail::MailSending> sending) { m_mails.push_back(std::move(sending)); }

void NetSystem::pump(bool waitForAll) {
    m_transfers->pump(waitForAll);
    std::vector<std::shared_ptr<detail::MailSending>> mails;
    // The list is emptied before any done runs, so a callback that starts another mail appends to
    // m_mails and not to the vector being walked.
    mails.swap(m_mails);
    for (auto& sending : mails) {
        // Joining first guarantees that ended is set below.
        if (waitForAll && sending->worker.joinable()) sending->worker.join();
        if (!sending->ended) {
            m_mails.push_back(std::move(sending));
            continue;
        }
        if (sending->done) sending->done(sending->result);
    }
}

void NetSystem::beforeFrame(Engine&) { pump(m_lockstep); }

} // namespace vv
