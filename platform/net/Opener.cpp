#include "platform/net/Opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/config/Settings.h"
#include "platform/core/Log.h"

extern char** environ;

namespace vv::opener {
namespace {

std::atomic<bool> g_launching{true};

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
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        log::warning("opener cannot start " + args[0]);
        return fail("cannot start " + args[0]);
    }
    // Reaped on the side, so an opener that stays (a browser it became) never holds the frame.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return {};
}

} // namespace vv::opener
