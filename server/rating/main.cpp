// velvane-rating: the rating server the game's accounts talk to. See --help.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "server/common/GameRun.h"
#include "server/rating/KeysFile.h"
#include "server/rating/RatingHttp.h"
#include "server/rating/RatingService.h"
#include "server/rating/RatingStore.h"
#include "server/rating/RideVerifier.h"

namespace {

using namespace velvane::rating;

// The ranges and defaults here are plain text; parse and the option structs hold the working ones,
// so a change belongs in both. It is printed through "%s", so a percent sign needs no doubling.
constexpr const char* kUsage = R"(usage: velvane-rating [options]            serve the rating protocol
       velvane-rating client-config [options] print the game's settings for a server
                                              started with these options (address, keys, certificate)
       velvane-rating delete-account LOGIN [options]
options:
  --listen HOST:PORT      address to serve on (default 127.0.0.1:3000)
  --port N                port on 127.0.0.1; 0 picks a free one (printed as "listening on HOST:PORT")
  --store sqlite:PATH     where accounts live (default $XDG_DATA_HOME/velvane-rating/rating.db)
  --store postgresql:CONNINFO   the same in PostgreSQL, e.g. postgresql:"host=/run/postgresql dbname=rating"
  --keys FILE             game_key, aes_key, aes_iv lines; made with random keys, mode 0600, when missing
                          (default $XDG_DATA_HOME/velvane-rating/keys.conf)
  --tls-cert FILE --tls-key FILE   serve HTTPS
  --insecure-http         allow plain HTTP on an address other than loopback
  --no-limits             no limit on failed logins (load tests)
  --replay-game FILE      the game that replays rides to verify scores (default: the velvane beside this program)
  --replay-workers N      replays at once (default 1); 0 refuses rides (ER_NO_REPLAY)
  --replay-limit S        wall-clock seconds one replay may take (default 120)
  --help                  this text
)";

// XDG_DATA_HOME counts only as an absolute path; an empty or relative value falls through to HOME.
// Without HOME the folder lies under the working directory.
std::filesystem::path dataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "velvane-rating";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/velvane-rating";
}

struct Options {
    std::string command; // "", "client-config", "delete-account"
    std::string login;
    HttpOptions http;
    std::string store = "sqlite:" + (dataFolder() / "rating.db").string();
    std::string keys = (dataFolder() / "keys.conf").string();
    ReplayOptions replay;
    bool limits = true;
    bool insecureHttp = false;
    bool help = false;
};

// The whole text must be a number: for "12x" strtol stops at the x, so *end is not zero and the
// result is false. A number too big for long is clamped to the end of long's range, which the
// callers' bounds turn down. out is written even on failure.
bool parseCount(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && !*end && out >= low && out <= high;
}

// Unlike parseCount, this leaves its target alone on failure, so a bad value does not disturb the
// port already set.
bool parsePort(const std::string& text, int& port) {
    long value = 0;
    if (!parseCount(text, 0, 65535, value)) return false;
    port = static_cast<int>(value);
    return true;
}

// "" when well formed, else what is wrong.
std::string parse(const std::vector<std::string>& args, Options& o) {
    // Set before the flags are read, so that --replay-game can replace the game. The folder has no
    // flag; the process id in its name keeps servers running side by side apart.
    o.replay.game = velvane::server::besideThisProgram("velvane");
    o.replay.folder = std::filesystem::temp_directory_path() / ("velvane-rating-replays-" + std::to_string(::getpid()));
    size_t i = 0;
    // A command is recognised only as the first argument; further on the same word is handled as a
    // flag and refused.
    if (i < args.size() && (args[i] == "client-config" || args[i] == "delete-account")) o.command = args[i++];
    if (o.command == "delete-account") {
        if (i >= args.size() || args[i].starts_with("--")) return "delete-account wants a LOGIN";
        o.login = args[i++];
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each call moves i on to the next argument, so a branch must call it exactly once. The
        // hasValue test below comes before every branch that uses it and keeps args[++i] inside
        // the list.
        auto value = [&]() -> const std::string& { return args[++i]; };
        if (a == "--help") {
            o.help = true;
        } else if (a == "--no-limits") {
            o.limits = false;
        } else if (a == "--insecure-http") {
            o.insecureHttp = true;
        } else if (!hasValue) {
            // Reached for any last argument that is not one of the three plain switches, so
            // "--port" without a number and a mistyped word get the same message.
            return a + " is not a flag, or wants a value";
        } else if (a == "--port") {
            if (!parsePort(value(), o.http.port)) return "--port wants a number from 0 to 65535";
            o.http.host = "127.0.0.1";
        } else if (a == "--listen") {
            const std::string& v = value();
            // Splitting at the last colon lets an IPv6 host keep its own: "::1:3000" gives host
            // "::1" and port 3000.
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 || !parsePort(v.substr(colon + 1), o.http.port))
                return "--listen wants HOST:PORT";
            o.http.host = v.substr(0, colon);
        } else if (a == "--store") {
            o.store = value();
        } else if (a == "--keys") {
            o.keys = value();
        } else if (a == "--tls-cert") {
            o.http.tlsCert = value();
        } else if (a == "--tls-key") {
            o.http.tlsKey = value();
        } else if (a == "--replay-game") {
            o.replay.game = value();
        } else if (a == "--replay-workers" || a == "--replay-limit") {
            long n = 0;
            const bool workers = a == "--replay-workers";
            // Zero is a valid worker count, as it refuses rides, but not a valid time limit, hence
            // the different lower bounds.
            if (!parseCount(value(), workers ? 0 : 1, workers ? 64 : 3600, n))
                return workers ? "--replay-workers wants a number from 0 to 64" : "--replay-limit wants seconds from 1 to 3600";
            if (workers) o.replay.workers = static_cast<int>(n);
            else o.replay.limitSeconds = static_cast<double>(n);
        } else {
            return "unknown flag " + a;
        }
    }
    // The two emptiness tests differ exactly when one of the pair is given without the other.
    if (o.http.tlsCert.empty() != o.http.tlsKey.empty()) return "--tls-cert and --tls-key go together";
    if (!o.store.starts_with("sqlite:") && !o.store.starts_with("postgresql:"))
        return "--store wants sqlite:PATH or postgresql:CONNINFO";
    return "";
}

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

// The steps run from what every command needs to what only serving needs: keys, client-config,
// store, delete-account, then the server. Status 2 stands for keys or options that cannot be used,
// 1 for a store or verifier that fails or an account that is not there.
int run(const Options& o) {
    auto keys = loadOrCreateKeys(o.keys);
    if (!keys) {
        std::fprintf(stderr, "velvane-rating: %s\n", keys.reason().c_str());
        return 2;
    }
    const std::string scheme = o.http.tlsCert.empty() ? "" : "https://";
    if (o.command == "client-config") {
        // Port 0 is chosen only when a server starts, so there is no number to print yet.
        if (o.http.port == 0) {
            std::fprintf(stderr, "velvane-rating: client-config wants the port the server listens on, not 0\n");
            return 2;
        }
        // A server on every address is reached here through loopback.
        const std::string host = o.http.host == "0.0.0.0" || o.http.host == "::" ? "127.0.0.1" : o.http.host;
        // Made absolute so that the printed path holds whatever folder the game is started from.
        const std::string caFile = o.http.tlsCert.empty() ? "" : std::filesystem::absolute(o.http.tlsCert).string();
        std::printf("%s", clientConfig(*keys, scheme + host + ":" + std::to_string(o.http.port), caFile).c_str());
        return 0;
    }
    auto store = openStore(o.store);
    if (!store) {
        std::fprintf(stderr, "velvane-rating: %s\n", store.reason().c_str());
        return 1;
    }
    if (o.command == "delete-account") {
        // Comes before the plain HTTP check, since deleting an account opens no port and needs no
        // certificate.
        const bool deleted = (*store)->deleteAccount(o.login);
        std::printf("%s\n", deleted ? ("deleted " + o.login).c_str() : ("no account " + o.login).c_str());
        return deleted ? 0 : 1;
    }
    // Session keys and the game key travel in clear over plain HTTP.
    if (o.http.tlsCert.empty() && !isLoopback(o.http.host) && !o.insecureHttp) {
        std::fprintf(stderr, "velvane-rating: plain HTTP only on loopback: give --tls-cert and --tls-key, or --insecure-http\n");
        return 2;
    }
    // Locals are destroyed in reverse order, so the store opened above outlives both the service
    // and the verifier, which are built on it.
    RatingService service(**store, *keys, o.limits);
    RideVerifier rides(**store, o.replay, logLine);
    // The verifier starts before the service is given its pointer, so a failed start ends the
    // program before any request is served.
    if (auto started = rides.start(); !started) {
        std::fprintf(stderr, "velvane-rating: %s\n", started.reason().c_str());
        return 1;
    }
    service.setRideVerifier(&rides);
    return serve(service, o.http);
}

} // namespace

// Help is looked at only after parse has accepted everything, so "--help" beside an unknown flag
// prints the error and returns 2. Requested help goes to standard output, usage after an error to
// standard error.
int main(int argc, char** argv) {
    Options options;
    const std::string error = parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::fprintf(stderr, "velvane-rating: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    return run(options);
}
