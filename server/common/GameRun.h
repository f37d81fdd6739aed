#pragma once
// Runs the game headless for a server (the level pool's proof rides, the rating server's
// replays): from an argument list, never a shell, in a process group of its own, standard
// input from /dev/null, standard output and error into one file. It waits up to a wall-clock
// limit, or until stop turns true, and then kills the whole group, so nothing it started
// outlives it. Blocks the calling thread (a server's worker); polls every 20 ms.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace velvane::server {

struct GameRun {
    enum class End { Exited, Signalled, PastLimit, Stopped, CannotStart };
    End end = End::CannotStart;
    int code = -1;   // the exit code when Exited
    int signal = 0;  // when Signalled
    std::string why; // when CannotStart

    bool exited(int c) const { return end == End::Exited && code == c; }
    // "exited with 3", "was ended by signal 11", "ran past its limit of 300 s", "was stopped", "cannot start …"
    std::string describe(double limitSeconds) const;
};

// args[0] is the program's path.
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& output, double limitSeconds,
                const std::atomic<bool>& stop);

// name beside the running program (the game beside the server), or name alone.
std::string besideThisProgram(const char* name);

} // namespace velvane::server
