/*
 * Keeps the handle of the running wait so that onDisable() can stop it; enabling again counts the
 * full time from the beginning.
 */
#include "ride/DisableTimer.h"

namespace velvane::ride {

void DisableTimer::onEnable() { m_wait = startRoutine(wait()); }

void DisableTimer::onDisable() { m_wait.stop(); }

vv::Routine DisableTimer::wait() {
    co_await vv::seconds(timer);
    OnTimerFinished.invoke();
}

} // namespace velvane::ride
