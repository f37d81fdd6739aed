#pragma once
// velvane-rating as a process on a free port of 127.0.0.1, with its store and keys in a fresh
// folder; stopped with SIGTERM when it goes. run() runs the binary once and gives its output.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/storage/TestFolder.h"
#include "tests/support/Command.h"
#include "tests/support/ServerProcess.h"

namespace velvane::rating::test {

using RunResult = vv::test::Outcome;

inline RunResult runRating(const std::string& args) {
    return vv::test::runCommand(std::string(VELVANE_RATING_BINARY) + " " + args + " 2>&1");
}

class RatingServerProcess {
public:
    explicit RatingServerProcess(const std::string& extraArgs = "")
        : m_process(std::string(VELVANE_RATING_BINARY) + " " + args() + " " + extraArgs) {}

    std::string args() const {
        return "--port 0 --store sqlite:" + (m_folder / "rating.db").string() + " --keys " + keysPath();
    }
    std::string keysPath() const { return (m_folder / "keys.conf").string(); }
    int port() const { return m_process.port(); }
    // The game's rating.* settings for this server (its client-config output).
    std::string clientConfig() const {
        return runRating("client-config --port " + std::to_string(port()) + " --keys " + keysPath()).output;
    }
    const std::string& firstLine() const { return m_process.firstLine(); }

    bool waitFor(const std::string& text, double seconds) { return m_process.waitFor(text, seconds); }
    // SIGTERM, then what it printed after the first line, and its exit code.
    RunResult stop() { return m_process.stop(); }

private:
    vv::test::TestFolder m_folder;
    vv::test::ServerProcess m_process;
};

} // namespace velvane::rating::test
