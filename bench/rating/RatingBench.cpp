// The rating server under load, each figure beside its baseline in the same run:
//   Http/TestConnection   one /testConnection over HTTP: the cost of the exchange itself;
//   Http/Count11          the board (count 11, an account outside the ten) at 10^5 accounts;
//   Http/Count11InLoginStorm  the same while four clients log in without pause (Argon2 each);
//   OwnPlace/N            the place of an account tied at rating 0 in the middle, through the
//                         store's rank index, at 10^4 and 10^6 accounts;
//   OwnPlaceCounting/N    the same counted by the engine alone (what the index replaces).
// p99_ms is the 99th percentile of one request's time. The stores are SQLite files seeded in
// one transaction with a single password hash; the server is build/velvane-rating on a free
// port. Pin it (taskset -c 2-5) and compare ratios.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Secrets.h"
#include "server/rating/PasswordHash.h"
#include "server/rating/RatingStore.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/Command.h"

namespace {

using namespace velvane::rating;

constexpr const char* kGameKey = "bench-game-key";
constexpr const char* kAesKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kAesIv = "fedcba9876543210";
constexpr const char* kSessionKey = "00112233445566778899aabbccddeeff";

// accounts p1..pN with one hash of "pw"; every third rated, the rest tied at 0.
void seed(const std::string& path, int accounts) {
    static const std::string hash = *password::hash("pw");
    { auto made = openSqliteStore(path); } // the schema
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO accounts (id, login, password_hash, rating) VALUES (?1, ?2, ?3, ?4)", -1, &insert,
                       nullptr);
    for (int i = 1; i <= accounts; ++i) {
        const std::string login = "p" + std::to_string(i);
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_text(insert, 2, login.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, hash.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, i % 3 == 0 ? static_cast<double>(i % 997) : 0.0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Seeded {
    vv::test::TestFolder folder;
    std::string path = (folder / "rating.db").string();
    explicit Seeded(int accounts) { seed(path, accounts); }
};

// A seeded store served by velvane-rating on a free port, with a session for a middle account.
struct Server {
    Seeded store{100000};
    vv::test::Started process;
    int port = 0;

    Server() {
        {
            auto s = openSqliteStore(store.path);
            (void)(*s)->addSession(vv::secure::sha256(kSessionKey), 50000, nowSeconds(), 3600);
        }
        std::FILE* keys = std::fopen((store.folder / "keys.conf").c_str(), "w");
        std::fprintf(keys, "game_key = %s\naes_key = %s\naes_iv = %s\n", kGameKey, kAesKey, kAesIv);
        std::fclose(keys);
        ::chmod((store.folder / "keys.conf").c_str(), 0600);
        process = vv::test::startCommand(std::string("exec ") + VELVANE_RATING_BINARY + " --port 0 --no-limits --store sqlite:" +
                                         store.path + " --keys " + (store.folder / "keys.conf").string());
        char line[256] = {};
        if (process.out && std::fgets(line, sizeof line, process.out) && std::strrchr(line, ':'))
            port = std::atoi(std::strrchr(line, ':') + 1);
        // Its line per request, read away so that the pipe never holds it up.
        m_drain = std::thread([out = process.out] {
            char buffer[4096];
            while (out && std::fgets(buffer, sizeof buffer, out)) {
            }
        });
    }
    ~Server() {
        if (process.pid > 0) ::kill(process.pid, SIGTERM);
        if (m_drain.joinable()) m_drain.join();
        if (process.out) std::fclose(process.out);
    }
    std::thread m_drain;

    static long long nowSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

Server& server() {
    static Server s;
    return s;
}

std::string sealed(const std::string& text) { return vv::base64::encode(*vv::aes::encryptCbc(kAesKey, kAesIv, text)); }

std::string boardBody() {
    return std::string(R"([{"gameKey": ")") + kGameKey + R"("}, {"userData": ")" +
           sealed(std::string(R"({"sessionKey": ")") + kSessionKey + R"(", "count": 11})") + "\"}]";
}

void timedPosts(benchmark::State& state, const std::string& path, const std::string& body, size_t expectEntries) {
    httplib::Client client("127.0.0.1", server().port);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto res = client.Post(path, body, "application/json");
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!res || res->status != 200) {
            state.SkipWithError("the server did not answer 200");
            break;
        }
        if (expectEntries && std::count(res->body.begin(), res->body.end(), '{') != static_cast<long>(expectEntries) + 1) {
            state.SkipWithError("not the board of eleven");
            break;
        }
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void TestConnection(benchmark::State& state) {
    timedPosts(state, "/testConnection", std::string(R"({"gameKey": ")") + kGameKey + "\"}", 0);
}
BENCHMARK(TestConnection)->Name("Http/TestConnection")->Iterations(1000)->Unit(benchmark::kMillisecond);

void Count11(benchmark::State& state) { timedPosts(state, "/getRating", boardBody(), 11); }
BENCHMARK(Count11)->Name("Http/Count11")->Iterations(1000)->Unit(benchmark::kMillisecond);

void Count11InLoginStorm(benchmark::State& state) {
    std::atomic<bool> stop{false};
    std::atomic<long> logins{0};
    std::vector<std::thread> storm;
    for (int t = 0; t < 4; ++t)
        storm.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server().port);
            const std::string body = std::string(R"([{"gameKey": ")") + kGameKey + R"("}, {"authInfo": ")" +
                                     sealed(R"({"login": "p)" + std::to_string(100 + t) + R"(", "password": "pw"})") + "\"}]";
            while (!stop)
                if (auto res = client.Post("/authClient", body, "application/json"); res && res->status == 200) ++logins;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the storm under way
    timedPosts(state, "/getRating", boardBody(), 11);
    stop = true;
    for (auto& t : storm) t.join();
    state.counters["logins"] = static_cast<double>(logins);
}
BENCHMARK(Count11InLoginStorm)->Name("Http/Count11InLoginStorm")->Iterations(1000)->Unit(benchmark::kMillisecond);

// One seeded store per size, kept for the run.
Seeded& seeded(int accounts) {
    static std::map<int, std::unique_ptr<Seeded>> stores;
    auto& s = stores[accounts];
    if (!s) s = std::make_unique<Seeded>(accounts);
    return *s;
}

void place(benchmark::State& state, bool indexed) {
    const int accounts = static_cast<int>(state.range(0));
    const std::string path = seeded(accounts).path;
    auto store = indexed ? openStore("sqlite:" + path) : openSqliteStore(path);
    const long long tied = accounts / 2 + 1 - (accounts / 2 + 1) % 3 + 1; // not a multiple of 3: rating 0
    long long position = 0;
    for (auto _ : state) {
        position = (*store)->entryOf(tied)->position;
        benchmark::DoNotOptimize(position);
    }
    state.counters["position"] = static_cast<double>(position);
}

void OwnPlace(benchmark::State& state) { place(state, true); }
BENCHMARK(OwnPlace)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void OwnPlaceCounting(benchmark::State& state) { place(state, false); }
BENCHMARK(OwnPlaceCounting)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
