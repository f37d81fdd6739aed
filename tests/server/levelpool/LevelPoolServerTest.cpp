// velvane-levelpool as a process on a free port: what the game sends and reads, the proof ride
// through a stand-in for the game, hostile requests, restarts, TLS and PostgreSQL.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "builder/levelfile/KeyedLevelFile.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/server/levelpool/PoolSamples.h"
#include "tests/support/Certificate.h"
#include "tests/support/Command.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/ServerProcess.h"

namespace velvane::levelpool::test {
namespace {

namespace fs = std::filesystem;
using vv::test::readAll;

// Rides by the level's author: "loser" loses, "broken" exits 2, "sleepy" outlasts any limit,
// "wobbly" loses seed 1 and wins the others slowly, nearly out of stamina; every run appends its arguments to a record beside it.
constexpr const char* kStandIn = R"sh(#!/bin/sh
echo "$@" >> "$(dirname "$0")/runs.txt"
while [ $# -gt 0 ]; do case "$1" in --play-level) level=$2;; --log) log=$2;; --seed) seed=$2;; esac; shift; done
case "$(cat "$level")" in
  *'"AuthorName":"loser"'*) echo "ride: lost after 12.3 s, 140 m along the road" > "$log"; exit 1;;
  *'"AuthorName":"broken"'*) exit 2;;
  *'"AuthorName":"sleepy"'*) sleep 30;;
  *'"AuthorName":"wobbly"'*)
    if [ "$seed" = 1 ]; then echo "ride: lost after 20.0 s, 90 m along the road" > "$log"; exit 1; fi
    printf 'ride: won after 100.0 s, score 10, stars 1\nautopilot: stamina left 10 %%\n' > "$log"; exit 0;;
esac
printf 'ride: won after 41.2 s, score 734, stars 2\nautopilot: stamina left 55 %%\n' > "$log"
)sh";

// One server process on a folder that holds its data and the game it calls. Extra flags go at the
// end of the command and override the earlier ones: a test that passes --per-sender-daily 2 or
// --game replaces the value given here. The per-sender limit is off by default because the tests'
// requests all come from the same address. A second Pool on the same folder, once the first has
// stopped, plays a restart.
class Pool {
public:
    explicit Pool(const fs::path& folder, const std::string& flags = "")
        : m_process(std::string(VELVANE_LEVELPOOL_BINARY) + " --port 0 --data " + (folder / "data").string() + " --game " +
                    (folder / "game.sh").string() + " --per-sender-daily 0 " + flags) {}
    // The system picks the port, as --port 0 asks for. Tests that first check it for being above 0
    // stop there when the server did not come up.
    int port() const { return m_process.port(); }
    const std::string& firstLine() const { return m_process.firstLine(); }
    // The answer to a shared level can wait for its proof ride, so reading is given up to 30
    // seconds.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port());
        c.set_read_timeout(30, 0);
        return c;
    }
    // Ends the process and gives its exit code and output, where the tests look for the server's
    // log lines.
    vv::test::Outcome stop() { return m_process.stop(); }

private:
    vv::test::ServerProcess m_process;
};

class LevelPoolServerTest : public ::testing::Test {
protected:
    LevelPoolServerTest() {
        // The server may close a connection before a refused body is all written.
        std::signal(SIGPIPE, SIG_IGN);
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(folder / "game.sh") << kStandIn;
        fs::permissions(folder / "game.sh", fs::perms::owner_all);
    }
    // Posts the form the game sends. The name is a claim, not the number given: CustomLevel41.json
    // becomes CustomLevel1.json in an empty pool.
    static httplib::Result share(httplib::Client& c, const std::string& text, const std::string& name = "CustomLevel41.json") {
        return c.Post("/main.php", httplib::Params{{"name", name}, {"Data", text}});
    }
    // The default name claims the same number, 41, as the default level does, and by that claim
    // the picture finds its level.
    static httplib::Result sharePicture(httplib::Client& c, const std::string& bytes, const std::string& name = "CustomLevel41.jpg") {
        return c.Post("/preview", httplib::MultipartFormDataItems{{"myimage", bytes, name, "image/jpg"}});
    }
    // The level's measure once its seeds are all ridden; null when it never comes.
    static nlohmann::json measure(httplib::Client& c, const std::string& name) {
        // Some seeds may still be riding when a level is listed, so the measure is polled for:
        // 3000 tries 20 ms apart, about a minute. Text that is no JSON comes back as a discarded
        // value, not as an exception.
        for (int i = 0; i < 3000; ++i) {
            auto got = c.Get("/levels/" + name + ".meta.json");
            if (got && got->status == 200) return nlohmann::json::parse(got->body, nullptr, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return nullptr;
    }
    std::string runs() const { return readAll(folder / "runs.txt"); }
    fs::path data(const std::string& child) const { return folder / "data" / child; }

    vv::test::TestFolder folder;
};

TEST_F(LevelPoolServerTest, HelpNamesEveryFlagAndBadFlagsExitTwo) {
    const auto help = vv::test::runCommand(std::string(VELVANE_LEVELPOOL_BINARY) + " --help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--data", "--port", "--catalogue", "--game", "--verify-workers", "--verify-wait",
                             "--per-author-daily", "--per-sender-daily", "--tls-cert", "--tls-key"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    // In turn: an unknown flag, a port above 65535, an unknown kind of catalogue, a certificate
    // without its key, and a flag without its value.
    for (const char* bad : {"--bogus 1", "--port 70000", "--catalogue mysql://x", "--tls-cert a.pem", "--verify-workers"})
        EXPECT_EQ(vv::test::runCommand(std::string(VELVANE_LEVELPOOL_BINARY) + " " + bad + " 2>&1").code, 2) << bad;
}

TEST_F(LevelPoolServerTest, AProvenLevelIsListedAndServedAsSentWithItsPicture) {
    Pool pool(folder.path());
    ASSERT_GT(pool.port(), 0);
    auto c = pool.client();
    const std::string text = levelText("maker"), picture = jpeg(1280, 240);
    auto posted = share(c, text);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(posted->body, "listed CustomLevel1.json\n");
    auto paired = sharePicture(c, picture);
    ASSERT_TRUE(paired);
    EXPECT_EQ(paired->status, 200) << paired->body;
    // The level has its picture by now, so another under the same claim is a conflict, and the
    // first is still the one served below.
    EXPECT_EQ(sharePicture(c, jpeg(64, 16))->status, 409);

    EXPECT_EQ(c.Get("/GetLevelsCount.php")->body, "1");
    EXPECT_EQ(c.Get("/list")->body, "CustomLevel1.json\n");
    // Compared byte for byte: the text comes back as it was sent, not written anew from the parsed
    // level.
    EXPECT_EQ(c.Get("/levels/CustomLevel1.json")->body, text);
    auto served = c.Get("/previews/CustomLevel1.jpg");
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(served->body, picture);
    const auto keyed = builder::levelfile::fromKeyedJson(c.Get("/keyed/CustomLevel1.json")->body);
    ASSERT_TRUE(keyed) << keyed.reason();
    ASSERT_EQ(keyed->modules.size(), 3u);
    EXPECT_EQ(keyed->modules[2].name, "Finish");
    EXPECT_FLOAT_EQ(keyed->modules[1].pos.z, 10.0f);

    // Listed after seed 1; every seed is ridden, headless, on the stored file, in a fresh data folder.
    const auto meta = measure(c, "CustomLevel1.json");
    ASSERT_FALSE(meta.is_null());
    const std::string run = runs();
    EXPECT_NE(run.find("--headless --seed 1 --data-dir "), std::string::npos) << run;
    EXPECT_NE(run.find("--play-level " + data("levels/CustomLevel1.json").string() + " --script "), std::string::npos) << run;
    for (const char* seed : {"--seed 2 ", "--seed 3 "}) EXPECT_NE(run.find(seed), std::string::npos) << run;
    EXPECT_EQ(meta["seeds"], 3);
    EXPECT_EQ(meta["wins"], 3);
    EXPECT_DOUBLE_EQ(meta["mean_seconds"].get<double>(), 41.2);
    EXPECT_DOUBLE_EQ(meta["mean_stamina_left"].get<double>(), 0.55);
    EXPECT_EQ(meta["mark"], 1);
}

TEST_F(LevelPoolServerTest, EverySeedIsMeasuredAndTheMarkServedOnlyForListedLevels) {
    Pool pool(folder.path());
    auto c = pool.client();
    // Seed 1 is lost and the others are won; one lost seed does not keep a level off the list.
    ASSERT_EQ(share(c, levelText("wobbly"))->status, 200);
    const auto meta = measure(c, "CustomLevel1.json");
    ASSERT_FALSE(meta.is_null());
    EXPECT_EQ(meta["wins"], 2);
    EXPECT_EQ(meta["rides"][0]["won"], false);
    EXPECT_TRUE(meta["rides"][0]["stamina_left"].is_null());
    // A loss, little stamina left and long rides: 1 + 1 + 1 + 1.
    EXPECT_EQ(meta["mark"], 4);
    ASSERT_EQ(share(c, levelText("loser"))->status, 422);
    // In turn: the level just rejected, a number not given yet, a path out of the folder, and a
    // picture's name in place of a level's.
    for (const char* name : {"CustomLevel2.json", "CustomLevel9.json", "..%2Fpool.db", "CustomLevel1.jpg"}) {
        auto refused = c.Get(std::string("/levels/") + name + ".meta.json");
        EXPECT_EQ(refused->status, 404) << name;
    }
    EXPECT_FALSE(fs::exists(data("measures/2.json")));
    // Durable: served again after a restart.
    const std::string before = c.Get("/levels/CustomLevel1.json.meta.json")->body;
    pool.stop();
    Pool again(folder.path());
    auto c2 = again.client();
    EXPECT_EQ(c2.Get("/levels/CustomLevel1.json.meta.json")->body, before);
    // The start-up check must not take the stored level or its measure for a stray file and set it
    // aside.
    EXPECT_EQ(again.stop().output.find("aside"), std::string::npos);
}

TEST_F(LevelPoolServerTest, ThreeLossesRejectWithTheReasonAndDoNotCountForTheDay) {
    Pool pool(folder.path());
    auto c = pool.client();
    auto posted = share(c, levelText("loser"));
    ASSERT_TRUE(posted);
    // 422 means ridden and lost, as opposed to 202 for a level that has no result yet. The body
    // quotes a ride's log line, so the sharer learns how it ended.
    EXPECT_EQ(posted->status, 422);
    EXPECT_EQ(posted->body, "rejected CustomLevel1.json: the autopilot did not finish it on seeds 1 to 3 "
                            "(ride: lost after 12.3 s, 140 m along the road)\n");
    const std::string run = runs();
    for (const char* seed : {"--seed 1 ", "--seed 2 ", "--seed 3 "}) EXPECT_NE(run.find(seed), std::string::npos) << run;
    // Each ride has a folder of its own, named by level and seed: 1-3 is level 1 on seed 3.
    EXPECT_NE(run.find("verify/1-1/data"), std::string::npos);
    EXPECT_NE(run.find("verify/1-3/data"), std::string::npos);
    EXPECT_EQ(share(c, levelText("loser"))->status, 422); // a rejected level leaves the day's share
    EXPECT_EQ(c.Get("/list")->body, "");
    EXPECT_EQ(c.Get("/levels/CustomLevel1.json")->status, 404);
    // The count is the highest number given, not the number of listed levels, so two rejected
    // levels still make 2.
    EXPECT_EQ(c.Get("/GetLevelsCount.php")->body, "2");
}

TEST_F(LevelPoolServerTest, ABrokenVerifierLeavesThePendingLevelForTheNextStart) {
    {
        // The answer waits at most one second and a ride may last at most one second. Both levels
        // stay pending: broken because exit code 2 is neither a win nor a loss, sleepy because its
        // ride outlasts the limit.
        Pool pool(folder.path(), "--verify-wait 1 --verify-limit 1");
        auto c = pool.client();
        auto broken = share(c, levelText("broken"));
        ASSERT_TRUE(broken);
        EXPECT_EQ(broken->status, 202);
        EXPECT_EQ(broken->body, "pending CustomLevel1.json\n");
        EXPECT_EQ(share(c, levelText("sleepy"))->status, 202);
        // Gives sleepy's ride time to reach its limit of one second, so that its line is in the
        // output before the server is stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const auto out = pool.stop().output;
        EXPECT_NE(out.find("verify: CustomLevel1.json stays pending: seed 1 exited with 2"), std::string::npos) << out;
        EXPECT_NE(out.find("verify: CustomLevel2.json stays pending: seed 1 ran past its limit of 1 s"), std::string::npos) << out;
    }
    // The verifier mended: both levels are proven after the restart, none uploaded again.
    std::ofstream(folder / "game.sh") << "#!/bin/sh\nexit 0\n";
    // The rewritten script keeps its execute permission, since truncating a file leaves its mode
    // alone. It writes no log, so the listing rests on its exit code of 0.
    Pool pool(folder.path());
    auto c = pool.client();
    std::string listed;
    // Pending levels are taken up after the start with no request to wait on, so the list is
    // polled for up to 10 seconds: 200 times 50 ms.
    for (int i = 0; i < 200 && listed != "CustomLevel1.json\nCustomLevel2.json\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        listed = c.Get("/list")->body;
    }
    EXPECT_EQ(listed, "CustomLevel1.json\nCustomLevel2.json\n");
}

TEST_F(LevelPoolServerTest, HostileRequestsGetOneLineAndChangeNothing) {
    // Without verify workers nothing is ridden, so the one level shared here stays pending, and
    // its file has to survive everything below unchanged.
    Pool pool(folder.path(), "--verify-workers 0");
    auto c = pool.client();
    ASSERT_EQ(share(c, levelText("maker"))->status, 202);
    const std::string before = readAll(data("levels/CustomLevel1.json"));
    // Steps out of the folder, plain and encoded, a name with a NUL behind it, and correct names
    // of a pending level all get the same status.
    for (const char* path : {"/levels/..%2Fpool.db", "/levels/../pool.db", "/levels/CustomLevel1.json", "/levels/CustomLevel1.json%00",
                             "/previews/CustomLevel1.jpg", "/previews/..%2F..%2Fpool.db", "/keyed/CustomLevel1.json",
                             "/keyed/pool.db", "/levels/", "/nothing"}) {
        auto r = c.Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path; // a pending level is not served yet
    }
    const std::string level = levelText("other");
    // The requests are sent while this table is being filled, in the order written, because a
    // braced list is evaluated from left to right. The checks follow once all have been answered.
    struct Post {
        httplib::Result result;
        int status;
    } posts[] = {
        {share(c, level, "../CustomLevel1.json"), 400},
        {share(c, level, "CustomLevel1.json\r"), 400},
        {share(c, "{\"AuthorName\": 5}"), 400},
        {share(c, std::string(300 << 10, 'x')), 400},
        {c.Post("/main.php", "name=CustomLevel1.json", "text/plain"), 400},
        {sharePicture(c, "<html>not found</html>"), 400},
        {sharePicture(c, jpeg(16, 16), "CustomLevel1.png"), 400},
        {c.Post("/preview", "myimage=1", "application/x-www-form-urlencoded"), 400},
    };
    for (const Post& p : posts) {
        ASSERT_TRUE(p.result);
        // The pointer difference is the request's place in the table, which tells a failing one
        // from the others.
        EXPECT_EQ(p.result->status, p.status) << &p - posts << ": " << p.result->body;
        EXPECT_EQ(std::count(p.result->body.begin(), p.result->body.end(), '\n'), 1) << p.result->body;
    }
    // A body announced over 8 MiB is refused before it is read.
    httplib::Client raw("127.0.0.1", pool.port());
    // The body is empty and just the header speaks of 9 MiB, 9 << 20 bytes, so a 413 shows that
    // the server went by the announced length.
    auto huge = raw.Post("/main.php", httplib::Headers{{"Content-Length", std::to_string(9 << 20)}}, "",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(c.Get("/GetLevelsCount.php")->body, "1");
    EXPECT_EQ(readAll(data("levels/CustomLevel1.json")), before);
    // One level file here and the waiting folder alone in previews: the refused uploads left
    // nothing behind, not even a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(data("levels")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(data("previews")), fs::directory_iterator()), 1); // waiting/
    const auto out = pool.stop().output;
    EXPECT_NE(out.find("POST /main.php 400 the name is not CustomLevel<digits>.json"), std::string::npos) << out;
}

TEST_F(LevelPoolServerTest, DailyLimitsAnswer429) {
    // Comes after the 0 that Pool passes, so the sender may share two levels a day here.
    Pool pool(folder.path(), "--verify-workers 0 --per-sender-daily 2");
    auto c = pool.client();
    EXPECT_EQ(share(c, levelText("maker"))->status, 202);
    auto again = share(c, levelText("maker"));
    EXPECT_EQ(again->status, 429);
    EXPECT_EQ(again->body, "this author shared a level today already\n");
    // Accepted because the refused attempt above did not use up any of the sender's share: this is
    // its second level, and the one below would be the third.
    EXPECT_EQ(share(c, levelText("second"))->status, 202);
    EXPECT_EQ(share(c, levelText("third"))->status, 429);
    // Two were accepted and two refused, and a refused level gets no number.
    EXPECT_EQ(c.Get("/GetLevelsCount.php")->body, "2");
}

TEST_F(LevelPoolServerTest, StartUpReportsFilesWithoutRows) {
    // The folder is made before the server has ever run, so the stray file is already there at its
    // first start-up check.
    fs::create_directories(data("levels"));
    std::ofstream(data("levels/CustomLevel7.json")) << levelText("ghost");
    Pool pool(folder.path(), "--verify-workers 0");
    ASSERT_GT(pool.port(), 0);
    auto c = pool.client();
    // The stray CustomLevel7.json does not move the numbering on: the first level shared still
    // gets 1.
    EXPECT_EQ(share(c, levelText("maker"))->body, "pending CustomLevel1.json\n");
    const auto out = pool.stop().output;
    EXPECT_NE(out.find("start: CustomLevel7.json: a file without its row, set aside as "), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(data("aside/CustomLevel7.json")));
    EXPECT_FALSE(fs::exists(data("levels/CustomLevel7.json")));
}

TEST_F(LevelPoolServerTest, ServesHttpsWithACertificate) {
    vv::test::Certificate certificate;
    ASSERT_TRUE(certificate.made);
    Pool pool(folder.path(), "--tls-cert " + certificate.cert + " --tls-key " + certificate.key);
    ASSERT_GT(pool.port(), 0);
    httplib::SSLClient c("127.0.0.1", pool.port());
    // The server's certificate doubles as the CA file. With verification on, the connection comes
    // about only if the server presents a certificate that checks out against it.
    c.set_ca_cert_path(certificate.cert.c_str());
    c.enable_server_certificate_verification(true);
    auto posted = c.Post("/main.php", httplib::Params{{"name", "CustomLevel1.json"}, {"Data", levelText("maker")}});
    ASSERT_TRUE(posted) << httplib::to_string(posted.error());
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(c.Get("/list")->body, "CustomLevel1.json\n");
}

TEST_F(LevelPoolServerTest, ACertificateThatDoesNotNameTheAddressIsReportedAtStart) {
    // Made for localhost alone, while the server listens on 127.0.0.1. The mismatch is worth a
    // warning and no more: the server still gets a port and exits with 0.
    vv::test::Certificate certificate("DNS:localhost");
    ASSERT_TRUE(certificate.made);
    const std::string errors = (folder / "errors.txt").string();
    // The command goes through a shell, so the extra flags can carry a redirection; it puts stderr
    // in a file that is searched for the warning.
    Pool pool(folder.path(), "--tls-cert " + certificate.cert + " --tls-key " + certificate.key + " 2>" + errors);
    ASSERT_GT(pool.port(), 0);
    EXPECT_EQ(pool.stop().code, 0);
    EXPECT_NE(readAll(errors).find("velvane-levelpool: warning: the certificate " + certificate.cert +
                                   " does not name 127.0.0.1"),
              std::string::npos)
        << readAll(errors);
}

TEST_F(LevelPoolServerTest, ASecondServerOnTheSamePortIsRefused) {
    Pool pool(folder.path());
    ASSERT_GT(pool.port(), 0);
    // The second server gets its own folder with a copy of the game, so that the port is the one
    // thing the two compete for.
    const fs::path other = folder / "other";
    fs::create_directories(other);
    fs::copy_file(folder / "game.sh", other / "game.sh");
    const std::string port = std::to_string(pool.port());
    // The later --port replaces the 0, and 2>&1 brings the error line to where firstLine can see
    // it.
    Pool second(other, "--port " + port + " 2>&1");
    EXPECT_NE(second.firstLine().find("cannot listen on 127.0.0.1:" + port + ": "), std::string::npos) << second.firstLine();
    EXPECT_EQ(second.stop().code, 1);
    // The first server goes on answering after the second one's failed start.
    auto client = pool.client();
    EXPECT_EQ(client.Get("/GetLevelsCount.php")->status, 200);
}

TEST_F(LevelPoolServerTest, KeepsItsCatalogueInPostgresqlAcrossRestarts) {
    // A static outlives the servers below, which are local and go at the end of the test, so none
    // of them loses its database while running.
    static vv::test::PostgresCluster cluster;
    if (!cluster.skipReason().empty()) GTEST_SKIP() << "no PostgreSQL cluster here: " << cluster.skipReason();
    // "host=H port=P user=U dbname=D" as the URL the flag takes.
    std::map<std::string, std::string> key;
    // Splits at blanks and then at the first '=', which is enough as long as no value contains a
    // space.
    std::istringstream words(cluster.database());
    for (std::string word; words >> word;) key[word.substr(0, word.find('='))] = word.substr(word.find('=') + 1);
    // The URL stands in single quotes because the shell would otherwise take its & as the end of a
    // command. The host goes into the query, where libpq also accepts the folder of a Unix socket.
    const std::string flags = "--catalogue 'postgresql:///" + key["dbname"] + "?host=" + key["host"] + "&port=" + key["port"] +
                              "&user=" + key["user"] + "'";
    {
        Pool pool(folder.path(), flags);
        auto c = pool.client();
        EXPECT_EQ(share(c, levelText("maker"))->status, 200);
        EXPECT_EQ(sharePicture(c, jpeg(64, 16))->status, 200);
    }
    // With the catalogue in PostgreSQL, no SQLite file may appear in the data folder.
    EXPECT_FALSE(fs::exists(data("pool.db")));
    Pool pool(folder.path(), flags);
    auto c = pool.client();
    EXPECT_EQ(c.Get("/list")->body, "CustomLevel1.json\n");
    EXPECT_EQ(c.Get("/previews/CustomLevel1.jpg")->status, 200);
    EXPECT_EQ(share(c, levelText("other"))->body, "listed CustomLevel2.json\n");
}

// The proof ride by the game itself: the first built-in road is won and listed, its recording
// kept and served as its proof; its first three modules end nowhere and are rejected with the
// autopilot's line.
TEST_F(LevelPoolServerTest, TheGameRidesTheProofWithTheAutopilot) {
    const std::string road = readAll(fs::path(VELVANE_SOURCE_DIR) / "assets/levels/level1.json");
    auto cut = builder::levelfile::fromJson(road);
    ASSERT_TRUE(cut) << cut.reason();
    cut->modules.resize(3);
    // Kept equal to the number of modules left, so the shortened file does not contradict itself.
    cut->AmountModules = 3;
    cut->AuthorName = "short";
    Pool pool(folder.path(), std::string("--game ") + VELVANE_GAME_BINARY);
    auto c = pool.client();
    auto won = share(c, road);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->status, 200) << won->body;
    auto lost = share(c, builder::levelfile::toJson(*cut));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->status, 422);
    EXPECT_NE(lost->body.find("(ride: lost after "), std::string::npos) << lost->body;
    EXPECT_EQ(c.Get("/list")->body, "CustomLevel1.json\n");
    const auto meta = measure(c, "CustomLevel1.json");
    ASSERT_FALSE(meta.is_null());
    EXPECT_EQ(meta["seeds"], 3);
    // One win is certain because the level was listed; the other seeds may be lost, so no exact
    // number is asked for.
    EXPECT_GE(meta["wins"], 1);
    EXPECT_GT(meta["mean_seconds"].get<double>(), 0);
    EXPECT_GE(meta["mean_stamina_left"].get<double>(), 0);
    EXPECT_LE(meta["mean_stamina_left"].get<double>(), 1);
    EXPECT_EQ(c.Get("/levels/CustomLevel2.json.proof")->status, 404) << "a rejected level has no proof";

    // The proof replays to the same win on the level as downloaded; edited touches or a text
    // that is no recording do not.
    auto proof = c.Get("/levels/CustomLevel1.json.proof");
    ASSERT_TRUE(proof);
    ASSERT_EQ(proof->status, 200) << proof->body;
    // The replays run on the level as served, so a change made to it on the way would show up as a
    // ride that ends differently.
    std::ofstream(folder / "level.json") << c.Get("/levels/CustomLevel1.json")->body;
    auto edited = nlohmann::json::parse(proof->body, nullptr, false);
    ASSERT_TRUE(edited.is_object());
    EXPECT_EQ(edited["road"], 0);
    // Without its touches the recording can still be read, so the game plays it and reports the
    // level not won, whereas the text that is no recording is refused before any ride.
    edited["events"] = nlohmann::json::array();
    // Writes the recording and a one-step script that points at it, then lets the game play it on
    // the downloaded level. Each run has its own data folder, named after the recording, so no run
    // finds what an earlier one stored.
    const auto replay = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        std::ofstream(folder / "replay.json") << R"([{"replay": ")" + (folder / name).string() + R"("}])";
        const fs::path run = folder / ("run-" + name);
        return vv::test::runCommand(std::string(VELVANE_GAME_BINARY) + " --headless --data-dir " + (run / "data").string() +
                                    " --config " + (run / "none.conf").string() + " --play-level " +
                                    (folder / "level.json").string() + " --script " + (folder / "replay.json").string() +
                                    " 2>&1");
    };
    const auto same = replay("proof.ride", proof->body);
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find("replay: won the shared level after "), std::string::npos) << same.output;
    const auto untouched = replay("edited.ride", edited.dump());
    EXPECT_NE(untouched.output.find("replay: the shared level not won after "), std::string::npos) << untouched.output;
    const auto hostile = replay("hostile.ride", "<html>no proof</html>");
    EXPECT_NE(hostile.code, 0);
    EXPECT_NE(hostile.output.find("replay: ride recording: not a JSON object"), std::string::npos) << hostile.output;

    // Read after the process has ended, when its output is complete: the listing, the mark and the
    // kept proof each leave a line.
    const auto out = pool.stop().output;
    EXPECT_NE(out.find("verify: CustomLevel1.json listed (ride: won after "), std::string::npos) << out;
    EXPECT_NE(out.find("verify: CustomLevel1.json mark "), std::string::npos) << out;
    EXPECT_NE(out.find("verify: CustomLevel1.json proof kept ("), std::string::npos) << out;
}

} // namespace
} // namespace velvane::levelpool::test
