/*
 * Starts a program with posix_spawn, polls until it ends or must be killed, and tells the outcome
 * as a GameRun. describe turns that outcome into words, and besideThisProgram finds the path of a
 * neighbouring program to run.
 */
#include "server/common/GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace velvane::server {
namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The limit is the caller's, not stored in the run, and loses its fraction: 2.9 prints as "2 s".
std::string GameRun::describe(double limitSeconds) const {
    switch (end) {
    case End::Exited: return "exited with " + std::to_string(code);
    case End::Signalled: return "was ended by signal " + std::to_string(signal);
    case End::PastLimit: return "ran past its limit of " + std::to_string(static_cast<int>(limitSeconds)) + " s";
    case End::Stopped: return "was stopped";
    case End::CannotStart: break;
    }
    return why;
}

GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& output, double limitSeconds,
                const std::atomic<bool>& stop) {
    // The pointers borrow from args, which must hold at least the program's path and outlive the
    // spawn.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added, so standard error copies an output that is already the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so the limit ends whatever the game started too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Group 0 means a new group numbered by the child's own pid, which is why the kill below can
    // use -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // A child inherits the calling thread's signal mask; the empty set starts the game with
    // nothing blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    GameRun run;
    // posix_spawn returns its error number instead of setting errno. The run's end is CannotStart
    // by default.
    if (spawned != 0) {
        run.why = "cannot start " + args[0] + ": " + std::strerror(spawned);
        return run;
    }
    const double until = steadySeconds() + limitSeconds;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (steadySeconds() > until || stop) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // Stop wins when the limit has passed too.
            run.end = stop ? GameRun::End::Stopped : GameRun::End::PastLimit;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) {
        run.end = GameRun::End::Exited;
        run.code = WEXITSTATUS(status);
    } else {
        run.end = GameRun::End::Signalled;
        run.signal = WTERMSIG(status);
    }
    return run;
}

std::string besideThisProgram(const char* name) {
    std::error_code ec;
    // The link leads to the running binary: for /opt/a/server, the name game gives /opt/a/game.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? name : (self.parent_path() / name).string();
}

} // namespace velvane::server
