#pragma once
// A fixed set of threads that run password hashes below the priority of the request threads,
// so that a storm of logins slows the logins and not the cheap requests beside them. run()
// hands a job to a free thread and returns once it has run; jobs wait their turn in order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velvane::rating {

class HashingThreads {
public:
    HashingThreads(int count, int niceness);
    ~HashingThreads();
    HashingThreads(const HashingThreads&) = delete;
    HashingThreads& operator=(const HashingThreads&) = delete;

    void run(const std::function<void()>& job);

private:
    struct Job {
        const std::function<void()>* work;
        bool done = false;
    };
    void serve(int niceness);

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Job*> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace velvane::rating
