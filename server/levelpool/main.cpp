// velvane-levelpool: the server players share their levels through. See --help.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/common/GameRun.h"
#include "server/levelpool/Catalogue.h"
#include "server/levelpool/PoolServer.h"
#include "server/levelpool/Verifier.h"

namespace {

using namespace velvane::levelpool;

constexpr const char* kUsage = R"(usage: velvane-levelpool [options]    serve the level pool
options:
  --data DIR                 where the pool lives: DIR/pool.db, DIR/levels/, DIR/previews/ (default ./pool)
  --port N                   port on 127.0.0.1 (default 8082); 0 picks a free one, printed as "listening on HOST:PORT"
  --listen HOST:PORT         another address to serve on
  --catalogue URL            postgresql://... keeps the catalogue there in place of DIR/pool.db
  --game FILE                the game that proves levels finishable (default: the velvane beside this program)
  --verify-workers N         games riding at once (default 2); 0 leaves new levels pending
  --verify-wait S            seconds an upload waits for its proof before answering 202 (default 20)
  --verify-limit S           wall-clock seconds one proof ride may take (default 300)
  --per-author-daily N       levels per AuthorName and UTC day (default 1; 0: no limit)
  --per-sender-daily N       levels per sender address and UTC day (default 5; 0: no limit)
  --tls-cert FILE --tls-key FILE   serve HTTPS
  --help                     this text
)";

// Filled by parse() and then only read by run(). A value set here or inside the nested option
// structs holds when its flag is absent, and an empty catalogue selects the SQLite file under
// data.
struct Options {
    std::filesystem::path data = "pool";
    std::string catalogue;
    ServeOptions serve;
    VerifyOptions verify;
    bool help = false;
};

// Accepts a number only when strtol consumes the whole text: "80x" stops at the x and fails. Empty
// text needs its own test, because strtol then leaves end on the terminator. A number too long for
// a long comes back as LONG_MAX, which is above the limits passed here, so errno need not be read.
// On failure out keeps its old value.
bool parseNumber(const std::string& text, long max, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < 0 || value > max) return false;
    out = value;
    return true;
}

// "" when well formed, else what is wrong.
std::string parse(const std::vector<std::string>& args, Options& o) {
    // Set before the loop so that --game can replace it.
    o.verify.game = velvane::server::besideThisProgram("velvane");
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            // Parsing goes on after --help, so a mistake later on the line is still reported, and
            // main() puts that error before the help text.
            o.help = true;
            continue;
        }
        // Past --help each flag takes a value, so this test comes before the name is looked at. A
        // misspelt last argument ends here too, hence the two-sided message.
        if (i + 1 >= args.size()) return a + " is not a flag, or wants a value";
        const std::string& v = args[++i];
        long n = 0;
        if (a == "--data") {
            o.data = v;
        } else if (a == "--port") {
            if (!parseNumber(v, 65535, n)) return "--port wants a number from 0 to 65535";
            o.serve.port = static_cast<int>(n);
        } else if (a == "--listen") {
            // The last colon splits the text, so "::1:8082" gives host "::1" and port 8082. A
            // colon in first place would mean an empty host and is refused. Of --port and
            // --listen, the later one sets the port.
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 || !parseNumber(v.substr(colon + 1), 65535, n))
                return "--listen wants HOST:PORT";
            o.serve.host = v.substr(0, colon);
            o.serve.port = static_cast<int>(n);
        } else if (a == "--catalogue") {
            if (!v.starts_with("postgresql://") && !v.starts_with("postgres://")) return "--catalogue wants postgresql://...";
            o.catalogue = v;
        } else if (a == "--game") {
            o.verify.game = v;
        } else if (a == "--verify-workers") {
            if (!parseNumber(v, 64, n)) return "--verify-workers wants a number from 0 to 64";
            o.verify.workers = static_cast<int>(n);
        } else if (a == "--verify-wait" || a == "--verify-limit") {
            if (!parseNumber(v, 86400, n)) return a + " wants whole seconds";
            (a == "--verify-wait" ? o.serve.verifyWaitSeconds : o.verify.limitSeconds) = static_cast<double>(n);
        } else if (a == "--per-author-daily" || a == "--per-sender-daily") {
            if (!parseNumber(v, 1'000'000, n)) return a + " wants a number, 0 for no limit";
            (a == "--per-author-daily" ? o.serve.limits.perAuthorDaily : o.serve.limits.perSenderDaily) = static_cast<int>(n);
        } else if (a == "--tls-cert") {
            o.serve.tlsCert = v;
        } else if (a == "--tls-key") {
            o.serve.tlsKey = v;
        } else {
            return "unknown flag " + a;
        }
    }
    if (o.serve.tlsCert.empty() != o.serve.tlsKey.empty()) return "--tls-cert and --tls-key go together";
    // Derived after the loop, so it follows the final worker count wherever the flag stood.
    o.serve.verifying = o.verify.workers > 0;
    return "";
}

int run(const Options& o) {
    // Signals wait for the watcher below: every thread started from here inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // sigtimedwait() in the watcher can collect these signals only while they are blocked;
    // unblocked, their default action would end the process without the orderly stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client gone mid-reply is that request's failure, not the server's end.
    std::signal(SIGPIPE, SIG_IGN);

    auto files = PoolFiles::open(o.data);
    if (!files) {
        std::fprintf(stderr, "velvane-levelpool: %s\n", files.reason().c_str());
        return 1;
    }
    const std::string dbPath = (o.data / "pool.db").string();
    // Captures by reference: dbPath and o both live until run() returns.
    auto connect = [&]() {
        return o.catalogue.empty() ? openSqlite(dbPath) : openPostgres(o.catalogue);
    };
    auto catalogue = Catalogue::open(connect, 8, *files);
    if (!catalogue) {
        std::fprintf(stderr, "velvane-levelpool: %s\n", catalogue.reason().c_str());
        return 1;
    }
    // Done before the port is bound. The lines are kept and logged only after the "listening on"
    // line.
    const std::vector<std::string> report = (*catalogue)->reconcile();

    Verifier verifier(**catalogue, *files, o.verify, logLine);
    // Declared after the catalogue, files and verifier it is given, so it is destroyed before
    // them.
    PoolServer server(**catalogue, *files, &verifier, o.serve);
    auto port = server.bind();
    if (!port) {
        std::fprintf(stderr, "velvane-levelpool: %s\n", port.reason().c_str());
        // An address that cannot be used exits with 2, as a bad command line does; other bind
        // failures exit with 1.
        return port.reason().starts_with("cannot use") ? 2 : 1;
    }
    // Prints the port bind() returned, not the requested one, which may be 0.
    logLine("listening on " + o.serve.host + ":" + std::to_string(*port));
    for (const std::string& line : report) logLine("start: " + line);
    // A verifier that fails to start is logged and the server still serves.
    if (auto ok = verifier.start(); !ok) logLine("verify: " + ok.reason());

    std::atomic<bool> done{false};
    std::thread watcher([&] {
        const timespec tick{0, 100'000'000};
        // A timeout returns -1 and the loop looks at done again, ten times a second; a signal
        // returns its positive number and ends the loop.
        while (!done && sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        }
        // A stop() before the serving loop has begun would be lost: repeat it until the loop ends.
        while (!done) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    server.serve();
    // Lets the watcher leave when serve() returned without a signal; otherwise join() would wait
    // for one.
    done = true;
    watcher.join();
    logLine("stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string error = parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::fprintf(stderr, "velvane-levelpool: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    return run(options);
}
