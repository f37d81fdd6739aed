/*
 * Runs a program with fork and execv and collects its standard output through a pipe. start
 * returns an object that owns the process id and the pipe's read end; poll then drains the pipe
 * and checks for exit without waiting, whereas kill waits for the process to end. Both set the id
 * to -1 after reaping, so a process id the system may have reused is not signalled.
 */
#include "platform/core/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace vv {

Result<ChildProcess> ChildProcess::start(const std::vector<std::string>& args) {
    if (args.empty()) return fail("no program to run");
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the copy dup2 puts on descriptor
    // 1 does not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    // Built before the fork, because allocating in the child is not async-signal-safe. The
    // pointers borrow the strings in args.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Saved because the close calls may overwrite errno.
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return fail(std::string("cannot start a process: ") + std::strerror(error));
    }
    if (pid == 0) {
        // The child: only async-signal-safe calls until exec.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 2);
        }
        ::dup2(fds[1], 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    // The parent's write end is closed by now; if it stayed open, read would not report the end of
    // the output.
    return ChildProcess(pid, fds[0]);
}

std::string ChildProcess::selfPath() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_readEnd(std::exchange(other.m_readEnd, -1)), m_done(other.m_done),
      m_exitCode(other.m_exitCode), m_output(std::move(other.m_output)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // Ends the child held so far, before its id and read end are overwritten.
        kill();
        m_pid = std::exchange(other.m_pid, -1);
        m_readEnd = std::exchange(other.m_readEnd, -1);
        m_done = other.m_done;
        m_exitCode = other.m_exitCode;
        m_output = std::move(other.m_output);
    }
    return *this;
}

ChildProcess::~ChildProcess() { kill(); }

void ChildProcess::drain() {
    if (m_readEnd < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_readEnd, buffer, sizeof buffer);
        if (n > 0) {
            // A runaway child cannot fill the memory: past 64 KiB its words are dropped.
            if (m_output.size() < (64u << 10)) m_output.append(buffer, static_cast<size_t>(n));
            // Reading goes on even when the words are dropped, so the child does not block on a
            // full pipe.
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            ::close(m_readEnd);
            m_readEnd = -1;
        }
        return;
    }
}

bool ChildProcess::poll() {
    if (m_done) return true;
    drain();
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // Picks up what the child wrote between the first drain and its exit.
        drain();
        m_done = true;
        m_pid = -1;
        if (WIFEXITED(status)) m_exitCode = WEXITSTATUS(status);
    }
    return m_done;
}

void ChildProcess::kill() {
    if (m_pid > 0 && !m_done) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_done = true;
        m_pid = -1;
    }
    if (m_readEnd >= 0) {
        ::close(m_readEnd);
        m_readEnd = -1;
    }
}

} // namespace vv
