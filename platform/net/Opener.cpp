#include "platform/net/Opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/config/Settings.h"
#include "platform/core/Log.h"

namespace vv::opener {
namespace {

std::atomic<bool> g_launching{true};

// Starts the program without a shell; false when it could not be run (the child reports a
// failed exec through a pipe that a successful one closes).
bool spawn(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        ::execvp(argv[0], argv.data());
        const char failed = 1;
        [[maybe_unused]] const auto n = ::write(report[1], &failed, 1);
        ::_exit(127);
    }
    ::close(report[1]);
    char failed = 0;
    const bool started = pid > 0 && ::read(report[0], &failed, 1) == 0;
    ::close(report[0]);
    // Reaped on the side, so an opener that stays (a browser it became) never holds the frame.
    if (pid > 0) std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return started;
}

std::vector<std::string> command() {
    std::istringstream words(Settings::getString("opener.command", "xdg-open"));
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    return args;
}

} // namespace

bool allowed(const std::string& address) {
    for (const char* scheme : {"mailto:", "https:", "http:"})
        if (address.starts_with(scheme)) return true;
    return false;
}

void setLaunching(bool launching) { g_launching = launching; }

Result<void> open(const std::string& address) {
    if (!allowed(address)) {
        log::warning("opener refused an address that is not mailto:, https: or http:");
        return fail("only mailto:, https: and http: addresses are opened");
    }
    log::info("open: " + address);
    if (!g_launching) return {};
    std::vector<std::string> args = command();
    if (args.empty()) return fail("opener.command is empty");
    args.push_back(address);
    if (!spawn(args)) {
        log::warning("opener cannot start " + args[0]);
        return fail("cannot start " + args[0]);
    }
    return {};
}

} // namespace vv::opener
