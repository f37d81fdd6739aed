/*
 * Turns an argument list into a CommandLine and back again. Options with a value go through a map
 * of setters, which check the text and write it into the result; plain switches are compared
 * directly. Parsing stops at the first problem and leaves the options read so far in the result,
 * so a caller has to look at error before using them. A new option needs its place in the parser,
 * in the usage text and in commandLineArgs.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/core/DateTime.h"

namespace velvane::app {
namespace {

// Accepts the text only as a whole: for "12x" the conversion stops at the x, short of the end, and
// the answer is false. Leading spaces and a plus sign are refused by from_chars, and a number too
// big for long long comes back as an error code.
bool parseInt(const std::string& text, long long& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" for the
// height and is refused. The outputs are written only after both numbers pass, so a refused size
// leaves the caller's values as they were.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    // The range is tested on the wide type, before the casts to int, so an enormous number cannot
    // wrap into a valid size.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

std::string usage() {
    return "usage: velvane [options]\n"
           "  --help                 print this list and exit\n"
           "  --headless             run without a window or sound device (virtual clock)\n"
           "  --script FILE          play a JSON script of steps, then exit (0 held, 1 failed, 2 bad script)\n"
           "  --scene NAME           start in this scene (default the level menu, Levels)\n"
           "  --data-dir DIR         persistent-data folder (stored settings, save slots, previews;\n"
           "                         default $XDG_DATA_HOME/velvane, else ~/.local/share/velvane)\n"
           "  --cache-dir DIR        temporary cache folder (default $XDG_CACHE_HOME/velvane, else\n"
           "                         ~/.cache/velvane)\n"
           "  --config FILE          settings file of 'key = value' lines (addresses, keys, links;\n"
           "                         default $XDG_CONFIG_HOME/velvane/velvane.conf, else\n"
           "                         ~/.config/velvane/velvane.conf)\n"
           "  --clock YYYY-MM-DDTHH:MM:SS\n"
           "                         local date-time at start; it advances with simulated time\n"
           "  --seed N               seed of the random source\n"
           "  --size WxH             screen size in pixels (default 1280x720)\n"
           "  --log FILE             write every engine log line to FILE as well\n"
           "  --level N              ride built-in level N (1 is the first road): the chosen level\n"
           "                         is kept across scene loads, as the level menu keeps it; it\n"
           "                         starts in mainScene unless --scene says otherwise\n"
           "  --initial-profile      a new player's starting coins, hearts and level, written only\n"
           "                         while no level is stored\n"
           "  --weather NAME         the weather of every backdrop: clear, rain, snow or storm\n"
           "  --network MODE         auto (what the machine's network interfaces say), on, or off (no\n"
           "                         network: the menus go offline and every web request fails)\n"
           "  --gizmos               draw the snapping debug view: socket boxes, group frames, a\n"
           "                         drag's lines to its candidate sockets\n"
           "  --ride-check FILE      whether the stock cart finishes the level file FILE, laid out as\n"
           "                         the builder lays it out: one line, exit 0 finished, 1 not, 2 the\n"
           "                         file cannot be ridden\n"
           "  --play-level FILE      ride the level file FILE as a shared level is ridden\n"
           "                         (mainSceneCustomLevels); exit 2 when it holds no level\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    // The setters below keep references into result, so they may be used only while this call
    // runs.
    CommandLine& o = result.options;
    using Setter = std::function<std::string(const std::string&)>;
    // Makes a setter that stores the text unchecked. Giving the same option twice keeps the last
    // value.
    auto text = [](std::string& field) { return Setter([&field](const std::string& v) { field = v; return std::string(); }); };
    const std::map<std::string, Setter> withValue = {
        {"--script", text(o.script)},
        {"--data-dir", text(o.dataDir)},
        {"--cache-dir", text(o.cacheDir)},
        {"--config", text(o.config)},
        {"--scene", text(o.scene)},
        {"--log", text(o.logFile)},
        {"--ride-check", text(o.rideCheck)},
        {"--play-level", text(o.playLevel)},
        {"--clock",
         [&o](const std::string& v) {
             // The date is parsed only to check it; the text itself is stored, which lets
             // commandLineArgs write it back unchanged.
             if (!vv::parseIso(v)) return std::string("--clock wants YYYY-MM-DDTHH:MM:SS, got '" + v + "'");
             o.clock = v;
             return std::string();
         }},
        {"--seed",
         [&o](const std::string& v) {
             long long n = 0;
             // The number is read as signed so that a minus sign can be told apart and refused;
             // the largest seed is therefore the largest long long.
             if (!parseInt(v, n) || n < 0) return std::string("--seed wants a whole number, got '" + v + "'");
             o.seed = static_cast<unsigned long long>(n);
             return std::string();
         }},
        {"--level",
         [&o](const std::string& v) {
             long long n = 0;
             // The upper bound also keeps the cast to int exact. The number is stored as typed,
             // counting from 1.
             if (!parseInt(v, n) || n < 1 || n > 1000) return std::string("--level wants a level number from 1, got '" + v + "'");
             o.level = static_cast<int>(n);
             return std::string();
         }},
        {"--weather",
         [&o](const std::string& v) {
             // The match is exact, so "Rain" is refused.
             for (const char* name : {"clear", "rain", "snow", "storm"})
                 if (v == name) {
                     o.weather = v;
                     return std::string();
                 }
             return std::string("--weather wants clear, rain, snow or storm, got '" + v + "'");
         }},
        {"--network",
         [&o](const std::string& v) {
             if (v != "auto" && v != "on" && v != "off") return std::string("--network wants auto, on or off, got '" + v + "'");
             o.network = v;
             return std::string();
         }},
        {"--size",
         [&o](const std::string& v) {
             // parseSize writes straight into the options, and only when the whole text is good.
             if (!parseSize(v, o.width, o.height)) return std::string("--size wants WxH, got '" + v + "'");
             return std::string();
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help does not end the parsing: an unknown option after it still produces an error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--initial-profile") {
            o.initialProfile = true;
        } else if (arg == "--gizmos") {
            o.gizmos = true;
        } else if (auto it = withValue.find(arg); it != withValue.end()) {
            // A value is its own argument, so "--seed=5" is looked up whole and reported as an
            // unknown option.
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            // The next argument is consumed whatever it looks like: "--script --headless" sets the
            // script to "--headless" and does not turn headless on.
            result.error = it->second(args[++i]);
            if (!result.error.empty()) return result;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    return result;
}

// Writes options in a form that parseCommandLine reads back to an equal CommandLine, provided the
// values are ones the parser would accept. The order is fixed here and need not be the order first
// typed.
std::vector<std::string> commandLineArgs(const CommandLine& o) {
    std::vector<std::string> args;
    if (o.help) args.push_back("--help");
    if (o.headless) args.push_back("--headless");
    if (o.initialProfile) args.push_back("--initial-profile");
    if (o.gizmos) args.push_back("--gizmos");
    const std::pair<const char*, const std::string*> texts[] = {
        {"--script", &o.script}, {"--data-dir", &o.dataDir}, {"--cache-dir", &o.cacheDir}, {"--config", &o.config},
        {"--clock", &o.clock},   {"--scene", &o.scene},      {"--log", &o.logFile},
        {"--weather", &o.weather}, {"--network", &o.network}, {"--ride-check", &o.rideCheck},
        {"--play-level", &o.playLevel}};
    // An empty text means the option was not given, so it is left out; parsing then leaves the
    // field empty again.
    for (const auto& [flag, value] : texts)
        if (!value->empty()) args.insert(args.end(), {flag, *value});
    // This tests whether a seed is present, not its value, so a seed of 0 is written too.
    if (o.seed) args.insert(args.end(), {"--seed", std::to_string(*o.seed)});
    if (o.level) args.insert(args.end(), {"--level", std::to_string(*o.level)});
    // The size has no "not given" state and is written every time: default options come out as
    // just "--size 1280x720".
    args.insert(args.end(), {"--size", std::to_string(o.width) + "x" + std::to_string(o.height)});
    return args;
}

} // namespace velvane::app
