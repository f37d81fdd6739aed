#pragma once
// velvane-rating as a process on a free port of 127.0.0.1, with its store and keys in a fresh
// folder; stopped with SIGTERM when it goes. run() runs the binary once and gives its output.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/platform/storage/TestFolder.h"
#include "tests/support/Command.h"

namespace velvane::rating::test {

using RunResult = vv::test::Outcome;

inline RunResult runRating(const std::string& args) {
    return vv::test::runCommand(std::string(VELVANE_RATING_BINARY) + " " + args + " 2>&1");
}

class RatingServerProcess {
public:
    explicit RatingServerProcess(const std::string& extraArgs = "") {
        const auto started = vv::test::startCommand(std::string("exec ") + VELVANE_RATING_BINARY + " " + args() + " " + extraArgs);
        m_pid = started.pid;
        m_out = started.out;
        char line[256] = {};
        if (m_out && std::fgets(line, sizeof line, m_out)) m_firstLine = line;
        if (const auto colon = m_firstLine.rfind(':'); m_firstLine.starts_with("listening on ") && colon != std::string::npos)
            m_port = std::stoi(m_firstLine.substr(colon + 1));
    }
    ~RatingServerProcess() { stop(); }
    RatingServerProcess(const RatingServerProcess&) = delete;
    RatingServerProcess& operator=(const RatingServerProcess&) = delete;

    std::string args() const {
        return "--port 0 --store sqlite:" + (m_folder / "rating.db").string() + " --keys " + keysPath();
    }
    std::string keysPath() const { return (m_folder / "keys.conf").string(); }
    int port() const { return m_port; }
    const std::string& firstLine() const { return m_firstLine; }

    // SIGTERM, then what it printed after the first line, and its exit code.
    RunResult stop() {
        RunResult r;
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
    vv::test::TestFolder m_folder;
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    std::string m_firstLine;
    int m_port = 0;
};

} // namespace velvane::rating::test
