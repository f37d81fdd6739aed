#pragma once
// One of our servers as a process: started with a command line through /bin/sh (exec'd, so the
// pid is the server's), its first line read (a server prints "listening on HOST:PORT" first),
// SIGTERM when it goes. stop() gives what it printed after the first line and its exit code;
// waitFor() reads on until a line has a text (a server's own log line of work it did later).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/Command.h"

namespace vv::test {

class ServerProcess {
public:
    explicit ServerProcess(const std::string& command) {
        const Started started = startCommand("exec " + command);
        m_pid = started.pid;
        m_out = started.out;
        // Unbuffered, so that what poll() sees is all there is to read (waitFor).
        if (m_out) std::setvbuf(m_out, nullptr, _IONBF, 0);
        char line[256] = {};
        if (m_out && std::fgets(line, sizeof line, m_out)) m_firstLine = line;
        if (const auto colon = m_firstLine.rfind(':'); m_firstLine.starts_with("listening on ") && colon != std::string::npos)
            m_port = std::stoi(m_firstLine.substr(colon + 1));
    }
    ~ServerProcess() { stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    const std::string& firstLine() const { return m_firstLine; }

    // True once a line printed after the first one has text, false after that many seconds.
    bool waitFor(const std::string& text, double seconds) {
        if (m_seen.find(text) != std::string::npos) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (m_out && std::chrono::steady_clock::now() < until) {
            pollfd ready{::fileno(m_out), POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            char line[4096];
            if (!std::fgets(line, sizeof line, m_out)) return false;
            m_seen += line;
            if (m_seen.find(text) != std::string::npos) return true;
        }
        return false;
    }

    Outcome stop() {
        Outcome r;
        r.output = m_seen;
        if (m_pid <= 0) return r;
        ::kill(m_pid, SIGTERM);
        char buffer[4096];
        while (m_out && std::fgets(buffer, sizeof buffer, m_out)) r.output += buffer;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (m_out) std::fclose(m_out);
        m_out = nullptr;
        m_pid = -1;
        return r;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    std::string m_firstLine;
    std::string m_seen; // read by waitFor
    int m_port = 0;
};

} // namespace vv::test
