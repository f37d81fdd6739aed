// The rating server as a process on a free port, and the game's RankSystem talking to it.
#include "tests/server/rating/RatingServerProcess.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include <httplib.h>

#include <optional>
#include <regex>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/net/NetSystem.h"
#include "ride/SimulationVersion.h"
#include "server/rating/RatingHttp.h"
#include "server/rating/RideVerifier.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/Certificate.h"
#include "tests/support/Command.h"
#include "tests/support/TempStores.h"

namespace velvane::rating::test {
namespace {

using accounts::RankSystem;
using Json = RankSystem::Json;

// What a RankSystem callback was given. A default one, with a null reply and no success, stands
// for no answer at all.
struct Answer {
    Json reply;
    bool success = false;
};

// Each test gets its own server process and, in this process, an engine with a RankSystem that
// talks to it over HTTP. Member order matters: the server is up before the constructor body asks
// for its port, and net, which is built on engine, comes after it and goes before it.
class RatingServerTest : public ::testing::Test {
protected:
    // EXPECT is used because gtest's ASSERT macros cannot return from a constructor. The settings
    // are parsed before the component is made, so that it starts with this server's address and
    // keys.
    RatingServerTest() {
        EXPECT_GT(server.port(), 0) << server.firstLine();
        config = runRating("client-config --port " + std::to_string(server.port()) + " --keys " + server.keysPath()).output;
        vv::Settings::clear();
        vv::Settings::parse(config, "client.conf");
        net.setLockstep(true);
        rank = &engine.createObject("RankSystem").addComponent<RankSystem>();
    }
    // Settings belong to the whole process, not to the fixture, so they are cleared here and the
    // next test does not start with the address of a server that is gone.
    ~RatingServerTest() override {
        engine.shutdown();
        vv::Settings::clear();
    }

    // Starts an operation and runs frames until its callback has stored an answer. It gives up
    // after five frames and returns nothing, so a caller that dereferences the result without a
    // check counts on an answer having come.
    std::optional<Answer> call(const std::function<void(RankSystem::DelJson)>& operation) {
        std::optional<Answer> answer;
        operation([&answer](const Json& reply, bool success) { answer = Answer{reply, success}; });
        for (int i = 0; i < 5 && !answer; ++i) engine.runFrame(1.0 / 60);
        return answer;
    }
    // Besides the answer, a successful sign-up leaves the new session in rank->SessionKey, so the
    // calls that follow act for this account. Tests that switch between accounts save that key and
    // put it back.
    Answer registered(const std::string& login, const std::string& password = "pw") {
        return call([&](RankSystem::DelJson cb) { rank->Register(login, password, cb); }).value_or(Answer{});
    }
    // A successful login replaces rank->SessionKey as a sign-up does; a refused one leaves the
    // earlier key in place.
    Answer authed(const std::string& login, const std::string& password) {
        return call([&](RankSystem::DelJson cb) { rank->Auth(login, password, cb); }).value_or(Answer{});
    }
    // Seals with the keys the client got from client-config, which are the server's own, so a body
    // written by hand gets past decryption and reaches the checks behind it.
    std::string sealed(const std::string& text) const {
        return vv::base64::encode(*vv::aes::encryptCbc(rank->SecurityKey, rank->IV, text));
    }

    RatingServerProcess server;
    std::string config;
    vv::test::TempStores stores;
    vv::Engine engine;
    vv::NetSystem net{engine};
    RankSystem* rank = nullptr;
};

TEST_F(RatingServerTest, KeysAreMadeForTheOwnerAloneAndClientConfigGivesTheSettings) {
    struct stat info {};
    ASSERT_EQ(::stat(server.keysPath().c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
    // and nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The line break at the end makes the whole port match: without it, port 300 would also be
    // found in a line that says 3001.
    EXPECT_TRUE(std::regex_search(config, std::regex("rating.address = 127.0.0.1:" + std::to_string(server.port()) + "\n")));
    EXPECT_EQ(rank->SecurityKey.size(), 32u);
    EXPECT_EQ(rank->IV.size(), 16u);
    EXPECT_FALSE(rank->GameKey.empty());
}

TEST_F(RatingServerTest, AccountsRegisterLogInAndKeepTheirProgressRecord) {
    const Json extras = Json::parse(R"({"isMan": true})");
    const auto signUp = call([&](RankSystem::DelJson cb) { rank->Register("ann", "s3cret", cb, &extras); });
    ASSERT_TRUE(signUp && signUp->success) << (signUp ? signUp->reply.dump() : "no answer");
    EXPECT_TRUE(std::regex_match(rank->SessionKey, std::regex("[0-9a-f]{32}")));
    const std::string first = rank->SessionKey;

    EXPECT_EQ(registered("ann").reply["error"], "ER_LOGIN_TAKEN");
    const Answer wrong = authed("ann", "guess"), unknown = authed("nobody", "s3cret");
    EXPECT_FALSE(wrong.success);
    EXPECT_EQ(wrong.reply["error"], "ER_INVALID_CREDENTIALS");
    // Whole replies are compared, so a difference in any field would tell a caller which logins
    // exist.
    EXPECT_EQ(unknown.reply, wrong.reply) << "an unknown login and a wrong password look the same";
    // Three refusals lie between, a taken login and two failed logins, and none of them has
    // touched the session.
    EXPECT_EQ(rank->SessionKey, first);

    ASSERT_TRUE(authed("ann", "s3cret").success);
    EXPECT_NE(rank->SessionKey, first);
    // The apostrophe, bracket, semicolon and dashes would end a quoted SQL value if the record
    // were pasted into a statement; it has to come back as it went.
    const Json data = Json::parse(R"({"coins": 5, "cur_level": 3, "note": "it's '); DROP TABLE accounts;--"})");
    ASSERT_TRUE(call([&](RankSystem::DelJson cb) { rank->SendData(&data, cb); })->success);

    rank->SessionKey = first; // the first login's session still holds
    const auto got = call([&](RankSystem::DelJson cb) { rank->GettingData(cb); });
    ASSERT_TRUE(got && got->success) << got->reply.dump();
    EXPECT_EQ(got->reply["params"], data);
    // Login hands the record over as text in useparams, while GettingData gives it as JSON in
    // params; hence the dump on this side.
    EXPECT_EQ(authed("ann", "s3cret").reply["useparams"], data.dump());
}

// Twelve accounts, p0 with 100 down to p9 with 91, then p10 and p11 with 0. That puts p11 in place
// 12, two below the ten, so its own row cannot be mistaken for the next one in the list.
TEST_F(RatingServerTest, TheRankedListHoldsTheBestTenAndTheOwnPlace) {
    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(registered("p" + std::to_string(i)).success);
        keys.push_back(rank->SessionKey);
        // p10 and p11 tie at 0; the older account goes first.
        ASSERT_TRUE(call([&](RankSystem::DelJson cb) { rank->SendRating(i < 10 ? 100.0f - i : 0.0f, cb); })->success);
    }
    rank->SessionKey = keys[11];
    const auto board = call([&](RankSystem::DelJson cb) { rank->GetRating(11, cb); });
    ASSERT_TRUE(board && board->success);
    const Json& list = board->reply["result"];
    // Ten best rows and the caller's own make 11. The positions run from 1 to 10 and then jump to
    // 12, because p10 in place 11 is left out.
    ASSERT_EQ(list.size(), 11u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list[i]["login"], "p" + std::to_string(i));
        EXPECT_EQ(list[i]["position"], i + 1);
    }
    EXPECT_EQ(list[10]["login"], "p11");
    EXPECT_EQ(list[10]["position"], 12);

    // A count of 0 asks for the caller's row alone, which is what VerifiedRides::marked() relies
    // on.
    const auto own = call([&](RankSystem::DelJson cb) { rank->GetRating(0, cb); });
    ASSERT_EQ(own->reply["result"].size(), 1u);
    EXPECT_EQ(own->reply["result"][0]["position"], 12);
    // p2 has 98 and place 3, so it is already among the ten and the list stays at 10 rows.
    rank->SessionKey = keys[2];
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->GetRating(11, cb); })->reply["result"].size(), 10u)
        << "an account among the ten is not added again";
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->GetRating(3, cb); })->reply["result"].size(), 3u);
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->GetRating(101, cb); })->reply["error"], "ER_INVALID_FIELDS");
}

// Uses a plain HTTP client, since RankSystem would only send well-formed bodies. Each case must
// get its own status and code as a JSON object, and the server must still answer afterwards.
TEST_F(RatingServerTest, HostileRequestsGetAJsonErrorAndTheServerServesOn) {
    httplib::Client client("127.0.0.1", server.port());
    // The right game key as the first element lets a case pass that check, so its refusal comes
    // from the part that the case spoils.
    const std::string key = "{\"gameKey\": \"" + rank->GameKey + "\"}";
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    // The authClient cases fail one step further each time: no JSON, wrong game key, no Base64,
    // whole blocks that do not decrypt, decrypted text that is no JSON, a login that is a number.
    // The sendData case names an unknown session as well, yet gets 400 and not 401: the form of
    // the record is judged before the session. The deeply nested ride stays below the size limit,
    // so it is the parser that has to refuse it.
    const Case cases[] = {
        {"/authClient", "<html>not json</html>", 400, "ER_BAD_REQUEST"},
        {"/authClient", R"([{"gameKey": "wrong"}, {"authInfo": "x"}])", 403, "ER_GAME_KEY"},
        {"/authClient", "[" + key + R"(, {"authInfo": "!!!!"}])", 400, "ER_BAD_REQUEST"},
        {"/authClient", "[" + key + R"(, {"authInfo": ")" + vv::base64::encode(std::string(32, 'g')) + "\"}]", 400, "ER_BAD_REQUEST"},
        {"/authClient", "[" + key + R"(, {"authInfo": ")" + sealed("not json") + "\"}]", 400, "ER_BAD_REQUEST"},
        {"/authClient", "[" + key + R"(, {"authInfo": ")" + sealed(R"({"login": 5, "password": "x"})") + "\"}]", 400, "ER_BAD_REQUEST"},
        {"/authClient", "[" + key + "]", 400, "ER_BAD_REQUEST"},
        {"/getRating", "[" + key + R"(, {"userData": ")" + sealed(R"({"sessionKey": "nope", "count": 11})") + "\"}]", 401, "ER_INVALID_SESSION"},
        {"/sendData", "[" + key + R"(, {"userData": ")" + sealed(R"({"sessionKey": "x", "type": "params", "userData": "{}"})") + "\"}]", 400, "ER_BAD_REQUEST"},
        {"/sendData", std::string(70 * 1024, '['), 413, "ER_TOO_LARGE"},
        {"/sendRide", "[" + key + R"(, {"sessionKey": "x", "ride": {"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}}]", 400, "ER_BAD_REQUEST"},
        {"/sendRide", std::string(kMaxRideBodyBytes + 1, ' '), 413, "ER_TOO_LARGE"},
        {"/nowhere", "{}", 404, "ER_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        const auto res = client.Post(c.path, c.body, "application/json");
        // A dropped connection gives no response at all. Stopping here names the case that caused
        // it and avoids reading an empty result.
        ASSERT_TRUE(res) << c.path << " " << c.body.substr(0, 80);
        EXPECT_EQ(res->status, c.status) << c.body.substr(0, 80);
        // Parsing without exceptions turns a body that is no JSON into a discarded value, which
        // the next check reports together with the text.
        const Json reply = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(reply.is_object()) << res->body;
        EXPECT_EQ(reply["error"], c.code) << c.body.substr(0, 80);
    }
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, R"({"status":"ok"})");
}

// Ten wrong passwords are each answered as such; the eleventh attempt is refused whatever its
// password is. The count belongs to the login, so ann2, which does not even exist, still gets the
// ordinary answer.
TEST_F(RatingServerTest, FailedLoginsOfOneLoginAreLimited) {
    ASSERT_TRUE(registered("ann", "right").success);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(authed("ann", "wrong").reply["error"], "ER_INVALID_CREDENTIALS");
    EXPECT_EQ(authed("ann", "right").reply["error"], "ER_RATE_LIMITED") << "even the right password waits";
    EXPECT_TRUE(authed("ann2", "x").reply["error"] == "ER_INVALID_CREDENTIALS") << "other logins are not held up";
}

TEST_F(RatingServerTest, OneLinePerRequestWithoutSecretsAndACleanStop) {
    ASSERT_TRUE(registered("ann", "pa55word").success);
    const std::string sessionKey = rank->SessionKey;
    authed("ann", "wrong");
    // The log is handed over by stop(), so everything that should appear in it has to happen
    // before this line.
    const RunResult stopped = server.stop();
    EXPECT_EQ(stopped.code, 0);
    // A request that went well has a dash in the place where a refused one has its error code.
    EXPECT_TRUE(std::regex_search(stopped.output, std::regex(R"(POST /registerClient 200 - [0-9.]+ ms)"))) << stopped.output;
    EXPECT_TRUE(std::regex_search(stopped.output, std::regex(R"(POST /authClient 401 ER_INVALID_CREDENTIALS [0-9.]+ ms)")));
    EXPECT_NE(stopped.output.find("stopped"), std::string::npos);
    // Covers what passed through the two requests: the password, the session key that was given
    // out, and the keys the client holds.
    for (const std::string& secret : {std::string("pa55word"), sessionKey, rank->GameKey, rank->SecurityKey})
        EXPECT_EQ(stopped.output.find(secret), std::string::npos) << "a secret in the log";
}

TEST_F(RatingServerTest, OverTlsTheGameTrustsTheServersCertificateThroughItsSetting) {
    vv::test::Certificate certificate;
    ASSERT_TRUE(certificate.made);
    // Starts with a space because it is appended to other flags, both for the server and for
    // client-config below.
    const std::string tls = " --tls-cert " + certificate.cert + " --tls-key " + certificate.key;
    RatingServerProcess secure(tls);
    ASSERT_GT(secure.port(), 0) << secure.firstLine();
    // clientConfig() passes no TLS flags, so the command is run directly: it needs the same
    // certificate flags as the server to write an https address and the net.ca_file line.
    const std::string settings =
        runRating("client-config --port " + std::to_string(secure.port()) + " --keys " + secure.keysPath() + tls).output;
    EXPECT_NE(settings.find("rating.address = https://127.0.0.1:"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\nnet.ca_file = " + certificate.cert + "\n"), std::string::npos) << settings;
    vv::Settings::clear();
    vv::Settings::parse(settings, "client.conf");
    // The component made by the fixture was set up for the plain server. It is replaced after the
    // new settings are parsed, so that the sign-up goes to the TLS server.
    engine.destroyImmediate(rank->gameObject());
    rank = &engine.createObject("RankSystem").addComponent<RankSystem>();
    EXPECT_TRUE(registered("ann").success);
}

TEST_F(RatingServerTest, ASecondServerOnTheSamePortIsRefusedAndTheFirstServesOn) {
    // The extra flags follow args(), so this port comes after its --port 0 and is the one that
    // counts. The second server has a folder of its own, which leaves the port as the only thing
    // in conflict, and 2>&1 puts the error where firstLine() can read it.
    RatingServerProcess second(" --port " + std::to_string(server.port()) + " 2>&1");
    EXPECT_NE(second.firstLine().find("cannot listen on 127.0.0.1:" + std::to_string(server.port()) + ": "),
              std::string::npos)
        << second.firstLine();
    EXPECT_EQ(second.stop().code, 1);
    EXPECT_TRUE(registered("ann").success);
}

TEST(RatingServerTls, ACertificateThatDoesNotNameTheAddressIsReportedAtStart) {
    vv::test::TestFolder folder;
    const auto errors = folder / "errors.txt";
    for (const char* name : {"DNS:localhost", "IP:127.0.0.1"}) {
        vv::test::Certificate certificate(name);
        ASSERT_TRUE(certificate.made);
        // Standard error goes to a file that the shell empties at each start, so a warning about
        // the first certificate cannot be taken for one about the second.
        RatingServerProcess server(" --tls-cert " + certificate.cert + " --tls-key " + certificate.key + " 2>" +
                                   errors.string());
        ASSERT_GT(server.port(), 0) << server.firstLine();
        // The mismatch is only reported: the server starts and ends normally with either
        // certificate. Stopping it before the file is read makes sure that all it had to say is
        // there.
        EXPECT_EQ(server.stop().code, 0);
        const std::string said = vv::test::readAll(errors);
        const bool warned = said.find("does not name 127.0.0.1, so the game will refuse it (make one with -addext "
                                      "subjectAltName=IP:127.0.0.1)") != std::string::npos;
        EXPECT_EQ(warned, std::string(name) == "DNS:localhost") << name << ": " << said;
    }
}

TEST_F(RatingServerTest, DeleteAccountRemovesTheLoginAndItsSessions) {
    ASSERT_TRUE(registered("ann").success);
    // Cuts off --port 0 and keeps the store and keys flags, so the command works on the database
    // of the server that is still running.
    const std::string store = server.args().substr(server.args().find("--store"));
    EXPECT_EQ(runRating("delete-account ann " + store).code, 0);
    // rank still holds the session from the sign-up. The running server has to refuse it, although
    // another process deleted the account.
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->GettingData(cb); })->reply["error"], "ER_INVALID_SESSION");
    EXPECT_TRUE(registered("ann").success) << "the login is free again";
    const RunResult again = runRating("delete-account nobody " + store);
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.output.find("no account nobody"), std::string::npos);
}

// A ride of road 1 recorded by the game (its autopilot, a fresh data folder) and its score.
std::pair<std::string, int> recordedRide(const std::filesystem::path& folder) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game is started.
    std::ofstream(folder / "ride.json") << R"([{"ride": {"policy": "autopilot"}}])";
    const auto ridden = vv::test::runCommand(std::string(VELVANE_BINARY) + " --headless --level 1 --data-dir " +
                                             (folder / "data").string() + " --config " + (folder / "none.conf").string() +
                                             " --script " + (folder / "ride.json").string() + " 2>&1");
    std::ifstream in(folder / "data/rides/road-1.ride");
    std::stringstream text;
    text << in.rdbuf();
    // A ride that was never written reads as empty text. That fails the check below with the
    // game's output and gives score 0, where callers should stop, since nothing after it has a
    // meaning.
    const Json recording = Json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(recording.is_object()) << ridden.output;
    return {text.str(), recording.is_object() ? recording["score"].get<int>() : 0};
}

// Adds the steps of a verified score: an account with a progress record, a rating, an uploaded
// ride. The verdict arrives later and is seen first in the server's log, so tests wait for that
// line before they ask for the mark.
class VerifiedRides : public RatingServerTest {
protected:
    // An account whose game has uploaded the record of a fresh profile: rides are held against it.
    bool signedUp(const std::string& login) { return registered(login).success && keep(fresh); }
    bool keep(const Json& record) {
        const auto sent = call([&](RankSystem::DelJson cb) { rank->SendData(&record, cb); });
        return sent && sent->success;
    }
    const Json fresh = {{"coins", 0}, {"cur_level", 0}, {"Capacity", 0}, {"Power", 0}, {"Stabilizer", 0}};
    // True means only that the ride was accepted into the queue; whether the score holds is
    // decided by the replay afterwards.
    bool sendRide(const std::string& text) {
        const auto sent = call([&](RankSystem::DelJson cb) { rank->SendRide(text, cb); });
        return sent && sent->success && sent->reply["result"] == "queued";
    }
    // SendRating takes a float, which holds whole numbers exactly up to 16777216. Beyond that a
    // rating could differ from the sum of scores it is compared with.
    bool rate(int rating) {
        const auto sent = call([&](RankSystem::DelJson cb) { rank->SendRating(static_cast<float>(rating), cb); });
        return sent && sent->success;
    }
    // The client of another server, with that server's keys.
    void connect(const RatingServerProcess& other) {
        // The settings are replaced as a whole and the component is made anew to take them up. The
        // session went with the old component, so a sign-up or login has to follow.
        vv::Settings::clear();
        vv::Settings::parse(other.clientConfig(), "client.conf");
        engine.destroyImmediate(rank->gameObject());
        rank = &engine.createObject("RankSystem").addComponent<RankSystem>();
    }
    // Reads the caller's own row. A missing verified field counts as false, and so does a failed
    // call.
    bool marked() {
        const auto own = call([&](RankSystem::DelJson cb) { rank->GetRating(0, cb); });
        return own && own->success && own->reply["result"][0].value("verified", false);
    }
    // A stand-in for the game: a shell script of one line.
    std::string script(const std::string& name, const std::string& line) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << "#!/bin/sh\n" << line << "\n";
        // The execute bit is what lets the server start the file as if it were the game.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file.string();
    }
    vv::test::TestFolder folder;
};

// The mark stands for "this rating is the sum of replayed scores": it comes with the replay,
// goes while a later upload is above it and comes back with the verified sum. A claim above
// what the touches score, touches half a second late and a text that is no recording get none.
TEST_F(VerifiedRides, AReplayedRideMarksItsRowWhileTheRatingIsItsScore) {
    // Three accounts use one recording: ann sends it as it is, bob claims a point more, carol's
    // touches come late. Each first sets a rating equal to the claimed score, so that only the
    // replay stands between the account and its mark.
    const auto [recording, score] = recordedRide(folder.path());
    ASSERT_GT(score, 0);
    const std::string claim = " road 1 score " + std::to_string(score);
    ASSERT_TRUE(signedUp("ann"));
    ASSERT_TRUE(rate(score));
    EXPECT_FALSE(marked());
    ASSERT_TRUE(sendRide(recording));
    // The mark is asked for right after this line, so it has to be in the store by the time the
    // line is printed.
    ASSERT_TRUE(server.waitFor("replay: ann" + claim + " verified\n", 60));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(rate(score + 10));
    EXPECT_FALSE(marked()) << "an upload above the verified score is not verified";
    // Going back to the verified score needs no new replay: the mark follows from comparing the
    // rating with the stored scores.
    ASSERT_TRUE(rate(score));
    EXPECT_TRUE(marked());

    Json higher = Json::parse(recording);
    Json late = Json::parse(recording);
    higher["score"] = score + 1;
    // Moves each event 30 frames on, but not past the last frame the recording allows. With a
    // bound of 1000, an event at 500 goes to 530 and one at 980 to 999. The order of events is
    // kept, so the text stays a proper recording and is turned down for its score.
    for (auto& e : late["events"]) e[0] = std::min(e[0].get<int>() + 30, late["frames"][0][0].get<int>() - 1);
    ASSERT_TRUE(signedUp("bob"));
    ASSERT_TRUE(rate(score + 1));
    ASSERT_TRUE(sendRide(higher.dump()));
    ASSERT_TRUE(signedUp("carol"));
    ASSERT_TRUE(rate(score));
    ASSERT_TRUE(sendRide(late.dump()));
    const auto refused = call([&](RankSystem::DelJson cb) { rank->SendRide(R"({"ride": 1, "road": 1})", cb); });
    EXPECT_EQ(refused->reply["error"], "ER_BAD_REQUEST");
    Json shared = Json::parse(recording);
    shared["road"] = 0;
    shared["profile"].erase("[Level1]shown");
    const auto proof = call([&](RankSystem::DelJson cb) { rank->SendRide(shared.dump(), cb); });
    EXPECT_EQ(proof->reply["error"], "ER_BAD_REQUEST") << "a shared level's proof scores nothing";
    EXPECT_TRUE(server.waitFor("replay: bob road 1 score " + std::to_string(score + 1) + " not verified: the replay scored " +
                                   std::to_string(score) + "\n", 60));
    EXPECT_TRUE(server.waitFor("replay: carol" + claim + " not verified: ", 60));
    // carol signed up last, so it is her row that is read here.
    EXPECT_FALSE(marked());
}

// A replayer that cannot say anything leaves the score unverified, with the reason in the log,
// and so does a replay given up past its limit; a server without replays refuses rides at once.
TEST_F(VerifiedRides, ABrokenReplayerLeavesTheScoreUnverifiedWithALine) {
    const auto [recording, score] = recordedRide(folder.path());
    const std::string broken = script("broken-game", "exit 3");
    const std::string hanging = script("hanging-game", "sleep 30");
    // Flags for the server and the text its log must show: a game that exits with an error, one
    // that cannot be started, and one that sleeps for 30 s against a limit of 1 s.
    for (const auto& [args, line] : {std::pair<std::string, std::string>{"--replay-game " + broken, "not verified: the replayer is broken: exited with 3"},
                                     {"--replay-game /nonexistent/velvane", "not verified: the replayer is broken: cannot start /nonexistent/velvane"},
                                     {"--replay-limit 1 --replay-game " + hanging, "not verified: the replay ran past its limit of 1 s\n"}}) {
        // Each round has a new server with its own folder, so the login ann is free again and no
        // ride is left over from the round before.
        RatingServerProcess other(args);
        ASSERT_GT(other.port(), 0) << other.firstLine();
        connect(other);
        ASSERT_TRUE(signedUp("ann"));
        ASSERT_TRUE(rate(score));
        ASSERT_TRUE(sendRide(recording));
        // The message after << is evaluated only when the check fails; otherwise the server would
        // be stopped before marked() could ask it.
        EXPECT_TRUE(other.waitFor(line, 30)) << other.stop().output;
        EXPECT_FALSE(marked());
    }
    RatingServerProcess none("--replay-workers 0");
    connect(none);
    ASSERT_TRUE(registered("ann").success);
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->SendRide(recording, cb); })->reply["error"], "ER_NO_REPLAY");
}

// A ride the replayer could not run stays in the store and holds its place in the queue (a full
// queue refuses); the server started again on it with a working game replays it, and the row
// gets its mark. Rides of an account deleted meanwhile go with it.
TEST_F(VerifiedRides, ARideQueuedBeforeARestartIsReplayedAfterIt) {
    // Runs in a fixed order: a broken game keeps ann's ride waiting, bob fills the queue, the
    // server stops, bob is deleted, and a second server on the same database works off what is
    // left.
    const auto [recording, score] = recordedRide(folder.path());
    const std::string broken = script("broken-game", "exit 3");
    // Comes after the --store of args() and takes its place, so both servers and the delete
    // command share one database. Their key files stay separate, which is why connect() is needed
    // again after the restart.
    const std::string store = " --store sqlite:" + (folder / "shared.db").string();
    const std::string claim = "replay: ann road 1 score " + std::to_string(score);
    RatingServerProcess before("--replay-workers 4 --replay-game " + broken + store);
    connect(before);
    ASSERT_TRUE(signedUp("ann"));
    ASSERT_TRUE(rate(score));
    ASSERT_TRUE(sendRide(recording));
    ASSERT_TRUE(before.waitFor(claim + " not verified: the replayer is broken: exited with 3; kept for the next start", 30));
    ASSERT_TRUE(signedUp("bob"));
    // Counts from 1 because ann's ride still holds a place: it and kMaxQueued - 1 rides of bob
    // fill the queue, and the next one is refused as busy.
    for (size_t i = 1; i < RideVerifier::kMaxQueued; ++i) ASSERT_TRUE(sendRide(recording)) << i;
    EXPECT_EQ(call([&](RankSystem::DelJson cb) { rank->SendRide(recording, cb); })->reply["error"], "ER_BUSY");
    EXPECT_EQ(before.stop().code, 0);
    EXPECT_EQ(runRating("delete-account bob" + store).code, 0);
    // With no --replay-game here, the server uses its default game, which can replay the ride.
    RatingServerProcess after(store);
    ASSERT_GT(after.port(), 0) << after.firstLine();
    ASSERT_TRUE(after.waitFor(claim + " verified\n", 60)) << after.stop().output;
    connect(after);
    // The new component has no session, and pw is the password registered() uses when none is
    // given.
    ASSERT_TRUE(authed("ann", "pw").success);
    EXPECT_TRUE(marked());
    EXPECT_EQ(after.stop().code, 0);
    // Taking off the flag leaves the bare store spec. The ride must be gone once it has its
    // verdict, or it would be replayed again at each start.
    EXPECT_TRUE(openStore(store.substr(std::string(" --store ").size())).value()->pendingRides().empty());
}

// A ride's upgrade levels must be the account's: no more than its progress record holds (fewer
// is a level bought since), and no record, or one that is not read, means no replay. A
// recording of another simulation version is refused by the game, and its reason logged.
TEST_F(VerifiedRides, ARideIsHeldAgainstTheProgressRecordAndTheGamesVersion) {
    const auto [recording, score] = recordedRide(folder.path());
    // The cases rest on this: the ride was made with Power 0, so setting it to 2 changes what is
    // claimed and nothing that was ridden.
    ASSERT_EQ(Json::parse(recording)["profile"]["Power"], 0);
    Json stronger = Json::parse(recording), unversioned = stronger;
    stronger["profile"]["Power"] = 2;
    unversioned.erase("version");
    // dan has no record, eve's holds 1 against a claim of 2, and fay's holds a 2 as text, which is
    // not read as a number. gus has a fitting record, so his ride reaches the game and is refused
    // there for its missing version, reported as 0. hal owns more than the ride used, which is
    // allowed.
    const struct {
        const char* login;
        std::optional<Json> record;
        std::string ride;
        std::string line;
    } cases[] = {
        {"dan", std::nullopt, recording, "not verified: the account has no progress record"},
        {"eve", Json{{"Power", 1}}, stronger.dump(), "not verified: the ride claims Power 2, the progress record holds 1"},
        {"fay", Json{{"Power", "2"}}, stronger.dump(), "not verified: the progress record's Power is no integer"},
        {"gus", fresh, unversioned.dump(),
         "not verified: the game refused the recording: recorded by version 0, this game is " + std::to_string(ride::kSimulationVersion)},
        {"hal", Json{{"Power", 3}, {"Capacity", 2}, {"Stabilizer", 1}}, recording, "verified"},
    };
    for (const auto& c : cases) {
        // registered() and not signedUp(), which would upload the fresh record and hide the case
        // without one.
        ASSERT_TRUE(registered(c.login).success);
        if (c.record) {
            ASSERT_TRUE(keep(*c.record));
        }
        ASSERT_TRUE(rate(score));
        ASSERT_TRUE(sendRide(c.ride));
        // The closing line break keeps a longer verdict that merely begins with the same words
        // from matching.
        const std::string line = "replay: " + std::string(c.login) + " road 1 score " + std::to_string(score) + " " + c.line + "\n";
        ASSERT_TRUE(server.waitFor(line, 60)) << line;
        EXPECT_EQ(marked(), c.line == "verified") << c.login;
    }
}

TEST(RatingServerFlags, PlainHttpOffLoopbackAndBadFlagsAreRefused) {
    vv::test::TestFolder folder;
    const std::string keys = " --keys " + (folder / "keys.conf").string();
    RunResult r = runRating("--listen 0.0.0.0:0" + keys);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("plain HTTP only on loopback"), std::string::npos) << r.output;
    // A port out of range, an address without a port, an unknown engine, a certificate without its
    // key and an unknown flag: each must end in the exit code for wrong use, not in a running
    // server.
    for (const char* bad : {"--port 70000", "--listen nowhere", "--store mysql:x", "--tls-cert only.pem", "--what"})
        EXPECT_EQ(runRating(std::string(bad) + keys).code, 2) << bad;
    std::ofstream(folder / "bad.conf") << "game_key = g\naes_key = short\n";
    r = runRating("client-config --keys " + (folder / "bad.conf").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("aes_key is not 32 bytes"), std::string::npos) << r.output;
    // Port 0 lets a server pick a free one, but a client cannot connect to it, so client-config
    // insists on the real port.
    r = runRating("client-config --port 0" + keys);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("wants the port the server listens on"), std::string::npos) << r.output;
    r = runRating("client-config --listen 0.0.0.0:3001" + keys);
    EXPECT_NE(r.output.find("rating.address = 127.0.0.1:3001\n"), std::string::npos) << r.output;
    EXPECT_EQ(runRating("--help").code, 0);
}

} // namespace
} // namespace velvane::rating::test
