#include "server/rating/HashingThreads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace velvane::rating {

HashingThreads::HashingThreads(int count, int niceness) {
    for (int i = 0; i < count; ++i) m_threads.emplace_back([this, niceness] { serve(niceness); });
}

HashingThreads::~HashingThreads() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (auto& thread : m_threads) thread.join();
}

void HashingThreads::run(const std::function<void()>& job) {
    Job entry{&job};
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(&entry);
    m_queued.notify_one();
    m_finished.wait(lock, [&] { return entry.done; });
}

void HashingThreads::serve(int niceness) {
    // Linux keeps a nice value per thread. Only ever lowered: raising it needs a privilege.
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int inherited = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0 && inherited < niceness) (void)::setpriority(PRIO_PROCESS, self, niceness);
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued jobs still run when stopping: their callers are waiting for them.
        m_queued.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        Job* job = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        (*job->work)();
        lock.lock();
        job->done = true;
        m_finished.notify_all();
    }
}

} // namespace velvane::rating
