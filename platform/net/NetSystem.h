#pragma once
// The web transfers of a run: one per engine, created after it and destroyed before it
// (NetSystem net(engine);). Before every frame it moves the transfers on without waiting and
// finishes the requests whose exchange ended, so their awaiting routines resume in that
// frame's update. In lockstep (headless runs on the virtual clock) it first waits until every
// request in flight has ended, so a reply takes the same frames however slow the machine;
// the time-outs bound the wait. Destroying it ends the transfers still in flight as failed.
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace vv {

class Engine;
namespace backend {
class Transfers;
}
namespace detail {
struct MailSending;
}

class NetSystem : public EngineSystem {
public:
    explicit NetSystem(Engine& engine);
    ~NetSystem() override;
    NetSystem(const NetSystem&) = delete;
    NetSystem& operator=(const NetSystem&) = delete;

    static NetSystem* current();

    void setLockstep(bool lockstep) { m_lockstep = lockstep; }
    bool lockstep() const { return m_lockstep; }
    int inFlight() const;
    // What beforeFrame does; also for tests that drive the transfers without frames.
    void pump(bool waitForAll);

    void beforeFrame(Engine&) override;

    // Internal: the transfers behind the requests, and the mails on their way
    // (platform/net/Mail.h), finished like requests and waited for alike in lockstep.
    backend::Transfers& transfers() { return *m_transfers; }
    void addMail(std::shared_ptr<detail::MailSending> sending);

private:
    Engine& m_engine;
    std::unique_ptr<backend::Transfers> m_transfers;
    std::vector<std::shared_ptr<detail::MailSending>> m_mails;
    bool m_lockstep = false;
};

} // namespace vv
