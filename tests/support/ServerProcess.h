#pragma once
// One of our servers as a process: started with a command line through /bin/sh (exec'd, so the
// pid is the server's), its first line read (a server prints "listening on HOST:PORT" first),
// SIGTERM when it goes. stop() gives what it printed after the first line and its exit code.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

    Outcome stop() {
        Outcome r;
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
    int m_port = 0;
};

} // namespace vv::test
