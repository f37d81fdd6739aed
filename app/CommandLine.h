#pragma once
// The command line of the velvane executable. parse() never exits: it reports the problem
// and the caller prints the usage and exits 2.
#include <optional>
#include <string>
#include <vector>

namespace velvane::app {

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string cacheDir;
    std::string config;
    std::string clock; // YYYY-MM-DDTHH:MM:SS
    std::optional<unsigned long long> seed;
    std::string scene;
    int width = 1280;
    int height = 720;
    std::string logFile;
    // 1-based built-in level to ride: the level carrier starts with level = N − 1.
    std::optional<int> level;
    // Writes the starting profile when "cur_level" is missing, so that a new player can ride.
    bool initialProfile = false;
    // The weather of every backdrop: clear, rain, snow or storm (empty: clear).
    std::string weather;
    // The network as the game sees it: auto (the machine's interfaces), on, or off (no
    // reachability, every web request fails). Empty: auto.
    std::string network;
    // Every scene shows the snapping debug drawing (sockets, groups, a drag's lines).
    bool gizmos = false;
    // A level file to ride with the autopilot as the builder lays it out; one line, then exit.
    std::string rideCheck;
    // A level file to ride as a community level: its record is the carrier's level 0.
    std::string playLevel;

    bool operator==(const CommandLine&) const = default;
};

struct ParseResult {
    CommandLine options;
    std::string error; // empty when the line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
// The flags that parse back to these options: a new flag is spelled here beside its parsing,
// and the command-line fuzz target checks that the two agree.
std::vector<std::string> commandLineArgs(const CommandLine& options);
std::string usage();

} // namespace velvane::app
