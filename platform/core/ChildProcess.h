#pragma once
// A program run as a child process from an argument list (never through a shell), its standard
// output gathered without blocking the frame; standard input and error go to /dev/null. The
// owner polls it once a frame. Destroying or kill() ends a child still running (by its pid)
// and reaps it. Main thread; move-only.
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace vv {

class ChildProcess {
public:
    // args[0] is the program's path.
    static Result<ChildProcess> start(const std::vector<std::string>& args);
    // The path of the running executable (for a child of the same program).
    static std::string selfPath();

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Reads what the child wrote since the last poll; true once it has exited.
    bool poll();
    void kill();
    const std::string& output() const { return m_output; }
    int exitCode() const { return m_exitCode; } // −1 until it exited normally
    int pid() const { return m_pid; }

private:
    ChildProcess(int pid, int readEnd) : m_pid(pid), m_readEnd(readEnd) {}
    void drain();

    int m_pid = -1;
    int m_readEnd = -1;
    bool m_done = false;
    int m_exitCode = -1;
    std::string m_output;
};

} // namespace vv
