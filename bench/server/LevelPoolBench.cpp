// The level-pool server in this process over 127.0.0.1 with 1,000 listed levels, beside a bare
// HTTP server of the same library serving the same bytes from memory, each asked by one
// keep-alive client: the list, a level download and an upload. The pool's upload is durable
// (synced file, synced SQLite commit) with its proof ride queued; the bare one only reads the
// body. Ratios are requests per second of the pool over the bare server in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/levelpool/Catalogue.h"
#include "server/levelpool/PoolServer.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/server/levelpool/PoolSamples.h"

namespace {

using namespace velvane::levelpool;
constexpr int kLevels = 1000;

std::string uploadBody(int i) {
    return "name=CustomLevel1.json&Data=" + test::httpEncoded(test::levelText("bench" + std::to_string(i), 30));
}

// The pool and the bare server, both serving while it lives.
struct Servers {
    Servers() {
        files = std::make_unique<PoolFiles>(*PoolFiles::open(folder.path()));
        const std::string db = (folder / "pool.db").string();
        auto opened = Catalogue::open([&] { return openSqlite(db); }, 8, *files);
        catalogue = std::move(*opened);
        for (int i = 0; i < kLevels; ++i) {
            const auto added = catalogue->addLevel({"author" + std::to_string(i), "10.0.0.1", 1, 0, test::levelText("a", 30)},
                                                   Limits{0, 0});
            (void)catalogue->settle(added->number, LevelState::Listed, "");
        }
        ServeOptions options;
        options.port = 0;
        options.limits = {0, 0};
        options.verifying = false;
        options.logRequests = false;
        pool = std::make_unique<PoolServer>(*catalogue, *files, nullptr, options);
        poolPort = *pool->bind();
        poolThread = std::thread([this] { pool->serve(); });

        list = catalogue->listing()->text;
        level = test::levelText("a", 30);
        bare.Get("/list", [this](const httplib::Request&, httplib::Response& res) { res.set_content(list, "text/plain"); });
        bare.Get(R"(/levels/([^/]+))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(level, "application/json");
        });
        bare.Post("/main.php", [](const httplib::Request&, httplib::Response& res) {
            res.status = 202;
            res.set_content("pending\n", "text/plain");
        });
        bare.set_tcp_nodelay(true);
        barePort = bare.bind_to_any_port("127.0.0.1");
        bareThread = std::thread([this] { bare.listen_after_bind(); });
        while (!bare.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Servers() {
        pool->stop();
        bare.stop();
        poolThread.join();
        bareThread.join();
    }

    vv::test::TestFolder folder;
    std::unique_ptr<PoolFiles> files;
    std::unique_ptr<Catalogue> catalogue;
    std::unique_ptr<PoolServer> pool;
    httplib::Server bare;
    std::string list, level;
    int poolPort = 0, barePort = 0;
    std::thread poolThread, bareThread;
};

Servers& servers() {
    static Servers s;
    return s;
}

httplib::Client client(bool pool) {
    httplib::Client c("127.0.0.1", pool ? servers().poolPort : servers().barePort);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    return c;
}

void BM_List(benchmark::State& state) {
    auto c = client(state.range(0));
    for (auto _ : state) {
        auto r = c.Get("/list");
        if (!r || r->status != 200) state.SkipWithError("no list");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Download(benchmark::State& state) {
    auto c = client(state.range(0));
    int i = 0;
    for (auto _ : state) {
        auto r = c.Get("/levels/CustomLevel" + std::to_string(1 + i++ % kLevels) + ".json");
        if (!r || r->status != 200) state.SkipWithError("no level");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Upload(benchmark::State& state) {
    auto c = client(state.range(0));
    static int sent = 0;
    for (auto _ : state) {
        auto r = c.Post("/main.php", uploadBody(sent++), "application/x-www-form-urlencoded");
        if (!r || r->status != 202) state.SkipWithError("not taken");
    }
    state.SetItemsProcessed(state.iterations());
}

// Argument 1: the pool; 0: the bare server.
BENCHMARK(BM_List)->ArgName("pool")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_Download)->ArgName("pool")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_Upload)->ArgName("pool")->Arg(0)->Arg(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
