#include "tests/accounts/RankSystemFixture.h"

#include "platform/storage/Prefs.h"

namespace velvane::accounts::test {
namespace {

const std::string kCredentials = "{\n  \"login\": \"ann\",\n  \"password\": \"p\\\"w\"\n}";

// Bodies 1 to 7 to the byte: the writer's indented form, members in order, E(x) the Base64 of
// the ciphered inner text.
TEST_F(RankSystemTest, EveryBodyIsWrittenToTheByte) {
    rank->SessionKey = "S1";
    const Json extras = Json::parse(R"({"isMan": true})");
    const Json data = Json::parse(R"({"coins": 5, "a": [1]})");
    const std::string params = "{\n  \"sessionKey\": \"S1\",\n  \"type\": \"params\",\n  \"userData\": "
                               "\"'{\\n  \\\"coins\\\": 5,\\n  \\\"a\\\": [\\n    1\\n  ]\\n}'\"\n}";
    const std::string rating = "{\n  \"sessionKey\": \"S1\",\n  \"type\": \"rating\",\n  \"userData\": 0.1\n}";
    const std::string head = "[\n  {\n    \"gameKey\": \"GK\"\n  },\n  {\n";
    struct Case {
        const char* path;
        std::function<void(RankSystem::DelJson)> operation;
        std::string body;
    };
    const Case cases[] = {
        {"/testConnection", [&](RankSystem::DelJson) { rank->TestConnection(); }, "{\n  \"gameKey\": \"GK\"\n}"},
        {"/registerClient", [&](RankSystem::DelJson cb) { rank->Register("ann", "p\"w", cb, &extras); },
         head + "    \"regInfo\": \"" + sealed(kCredentials) + "\",\n    \"regAdditions\": \"" +
             sealed("{\n  \"isMan\": true\n}") + "\"\n  }\n]"},
        {"/registerClient", [&](RankSystem::DelJson cb) { rank->Register("ann", "p\"w", cb); },
         head + "    \"regInfo\": \"" + sealed(kCredentials) + "\"\n  }\n]"},
        {"/authClient", [&](RankSystem::DelJson cb) { rank->Auth("ann", "p\"w", cb); },
         head + "    \"authInfo\": \"" + sealed(kCredentials) + "\"\n  }\n]"},
        {"/sendData", [&](RankSystem::DelJson cb) { rank->SendData(&data, cb); },
         head + "    \"userData\": \"" + sealed(params) + "\"\n  }\n]"},
        {"/sendData", [&](RankSystem::DelJson cb) { rank->SendRating(0.1f, cb); },
         head + "    \"userData\": \"" + sealed(rating) + "\"\n  },\n  {\n    \"sessionKey\": \"S1\",\n    \"type\": "
                "\"rating\",\n    \"userData\": 0.1\n  }\n]"},
        {"/getRating", [&](RankSystem::DelJson cb) { rank->GetRating(11, cb); },
         head + "    \"userData\": \"" + sealed("{\n  \"sessionKey\": \"S1\",\n  \"count\": 11\n}") + "\"\n  }\n]"},
        {"/getData", [&](RankSystem::DelJson cb) { rank->GettingData(cb); },
         head + "    \"sessionKey\": \"" + sealed("{\n  \"sessionKey\": \"S1\"\n}") +
             "\"\n  },\n  {\n    \"sessionKey\": \"S1\"\n  }\n]"},
    };
    for (const Case& c : cases) {
        const size_t before = bodiesOf(c.path).size();
        call(c.operation);
        const auto sent = bodiesOf(c.path);
        ASSERT_EQ(sent.size(), before + 1) << c.path;
        EXPECT_EQ(sent.back(), c.body) << c.path;
    }
    // The reply to a login stores its key, so it goes last: the key above stayed.
    EXPECT_EQ(opened(Json::parse(bodiesOf("/sendData")[0])[1]["userData"].get<std::string>()), params);
}

TEST_F(RankSystemTest, OperationsRefuseAtOnceAndSendNothing) {
    const Json withGameKey = Json::parse(R"({"gameKey": "x"})");
    const Json data = Json::parse(R"({"coins": 5})");
    using Op = std::function<void(RankSystem::DelJson)>;
    const Op needSession[] = {
        [&](RankSystem::DelJson cb) { rank->SendData(&data, cb); },
        [&](RankSystem::DelJson cb) { rank->SendRating(3, cb); },
        [&](RankSystem::DelJson cb) { rank->GetRating(0, cb); },
        [&](RankSystem::DelJson cb) { rank->GettingData(cb); },
    };
    auto refusesAtOnce = [&](const Op& op, const char* what) {
        std::optional<Answer> answer;
        op([&answer](const Json& reply, bool success) { answer = Answer{reply, success}; });
        ASSERT_TRUE(answer) << what << ": the callback runs before the operation returns";
        EXPECT_FALSE(answer->success) << what;
        EXPECT_EQ(answer->reply.dump(), R"({"error":"ER_INVALID_FIELDS"})") << what;
    };
    for (const Op& op : needSession) refusesAtOnce(op, "no session key");
    rank->SessionKey = "S";
    rank->WithoutAcc = true;
    for (const Op& op : needSession) refusesAtOnce(op, "without an account");
    refusesAtOnce([&](RankSystem::DelJson cb) { rank->Auth("a", "b", cb); }, "Auth without an account");
    rank->WithoutAcc = false;
    refusesAtOnce([&](RankSystem::DelJson cb) { rank->SendData(nullptr, cb); }, "no data");
    refusesAtOnce([&](RankSystem::DelJson cb) { rank->SendData(&withGameKey, cb); }, "data with a gameKey");
    rank->GameKey.clear();
    refusesAtOnce([&](RankSystem::DelJson cb) { rank->Register("a", "b", cb); }, "Register without a game key");
    refusesAtOnce([&](RankSystem::DelJson cb) { rank->Auth("a", "b", cb); }, "Auth without a game key");
    rank->TestConnection();
    engine.runFrames(3);
    EXPECT_EQ(requests(), 0u);

    rank->GameKey = "GK";
    rank->WithoutAcc = true;
    call([&](RankSystem::DelJson cb) { rank->Register("a", "b", cb); });
    EXPECT_EQ(bodiesOf("/registerClient").size(), 1u) << "registration does not look at WithoutAcc";
}

TEST_F(RankSystemTest, LoginRepliesStoreTheirKeyOnlyWhenItIsTextOrAWholeNumber) {
    struct Case {
        const char* reply;
        bool success;
        const char* keyAfter;
    };
    for (const Case& c : {Case{R"({"result": "k-123"})", true, "k-123"}, Case{R"({"result": 42})", true, "42"},
                          Case{R"({"result": "k", "error": "ER_INVALID_LOGIN"})", false, "old"},
                          Case{R"({"useparams": "{}"})", false, "old"}, Case{R"({"result": true})", false, "old"},
                          Case{R"({"result": 1.5})", false, "old"}, Case{R"({"result": {"k": 1}})", false, "old"},
                          Case{R"({"result": null})", false, "old"}}) {
        for (const char* path : {"/authClient", "/registerClient"}) {
            rank->SessionKey = "old";
            reply(path, c.reply);
            const auto answer = call([&](RankSystem::DelJson cb) {
                if (std::string(path) == "/authClient") rank->Auth("ann", "pw", cb);
                else rank->Register("ann", "pw", cb);
            });
            ASSERT_TRUE(answer) << c.reply;
            EXPECT_EQ(answer->success, c.success) << path << " " << c.reply;
            EXPECT_EQ(answer->reply, Json::parse(c.reply)) << "the callback gets the reply object as it came";
            EXPECT_EQ(rank->SessionKey, c.keyAfter) << path << " " << c.reply;
        }
    }
    EXPECT_TRUE(log.contains("rating server reply without a session key"));
}

TEST_F(RankSystemTest, HostileRepliesFailWithALogLineAndTheKeyKept) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string("<html><body>502 Bad Gateway</body></html>"), std::string("{\"result\": \"ab"),
                                    std::string("[1, 2]"), std::string(""), std::string("\"text\""), deep}) {
        for (const char* path : {"/authClient", "/getRating", "/sendData", "/getData"}) {
            reply(path, text);
            rank->SessionKey = "kept";
            log.clear();
            const auto answer = call([&](RankSystem::DelJson cb) {
                const std::string p = path;
                if (p == "/authClient") rank->Auth("ann", "pw", cb);
                else if (p == "/getRating") rank->GetRating(11, cb);
                else if (p == "/sendData") rank->SendRating(5, cb);
                else rank->GettingData(cb);
            });
            ASSERT_TRUE(answer) << path;
            EXPECT_FALSE(answer->success) << path;
            EXPECT_EQ(answer->reply["error"], text) << path;
            EXPECT_TRUE(log.contains("rating server reply is not a JSON object")) << path;
            EXPECT_EQ(rank->SessionKey, "kept");
        }
    }
}

TEST_F(RankSystemTest, ReplyTextsInTheLogAreEscapedAndCut) {
    reply("/testConnection", "ok\n\x1b[31mred\r");
    rank->TestConnection();
    engine.runFrames(3);
    EXPECT_TRUE(log.contains("Received: ok\\n\\x1b[31mred\\r")) << "control characters never reach the log raw";

    reply("/getRating", R"({"result": [{"login": ")" + std::string(5000, 'x') + R"(", "position": 1, "rating": 2}]})");
    rank->SessionKey = "S";
    const auto answer = call([&](RankSystem::DelJson cb) { rank->GetRating(10, cb); });
    ASSERT_TRUE(answer && answer->success);
    EXPECT_EQ(answer->reply["result"][0]["login"].get<std::string>().size(), 5000u) << "the callback gets it whole";
    bool cut = false;
    for (const vv::LogLine& line : log.lines())
        if (line.text.starts_with("{\"result\"")) cut = line.text.size() < 2200 && line.text.ends_with("bytes)");
    EXPECT_TRUE(cut) << "the ranked list's text is logged, cut at 2 KiB";

    reply("/sendData", R"({"result": "ok", "b": 1})");
    ASSERT_TRUE(call([&](RankSystem::DelJson cb) { rank->SendRating(7, cb); })->success);
    EXPECT_TRUE(log.contains(R"({"result":"ok","b":1})")) << "the rating upload logs the parsed object";
}

TEST_F(RankSystemTest, TransportFailuresLogAndCallBackWithTheirText) {
    rank->ServerAdress = "127.0.0.1:1";
    rank->SessionKey = "S";
    const auto answer = call([&](RankSystem::DelJson cb) { rank->GettingData(cb); });
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    const std::string error = answer->reply["error"];
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.contains("Error While Sending: " + error));
    EXPECT_EQ(rank->SessionKey, "S");

    rank->ServerAdress = "http://127.0.0.1:" + std::to_string(server.port());
    EXPECT_TRUE(call([&](RankSystem::DelJson cb) { rank->GettingData(cb); })->success) << "an address with its scheme";

    vv::Settings::parse("net.timeout_seconds = 1\n", "timeout.conf");
    reply("/getData", kNeverInTime);
    log.clear();
    const auto late = call([&](RankSystem::DelJson cb) { rank->GettingData(cb); });
    ASSERT_TRUE(late) << "a reply that never comes in time still ends in the callback";
    EXPECT_FALSE(late->success);
    EXPECT_TRUE(log.contains("Error While Sending: ")) << "the time-out is a transport failure";
}

TEST_F(RankSystemTest, AKeyOrVectorOfTheWrongLengthSendsNothingAndNamesTheSetting) {
    struct Case {
        std::string key, iv, named;
    };
    for (const Case& c : {Case{kKey.substr(1), kIv, "rating.aes_key"}, Case{kKey, kIv + "!", "rating.aes_iv"},
                          Case{"", "", "rating.aes_key"}}) {
        configure(c.key, c.iv);
        engine.destroyImmediate(rank->gameObject());
        rank = &makeRankSystem();
        rank->SessionKey = "S";
        log.clear();
        const Json data = Json::parse(R"({"coins": 1})");
        for (const auto& op : std::vector<std::function<void(RankSystem::DelJson)>>{
                 [&](RankSystem::DelJson cb) { rank->Register("ann", "pw", cb); },
                 [&](RankSystem::DelJson cb) { rank->Auth("ann", "pw", cb); },
                 [&](RankSystem::DelJson cb) { rank->SendData(&data, cb); },
                 [&](RankSystem::DelJson cb) { rank->GetRating(0, cb); }}) {
            std::optional<Answer> answer;
            op([&answer](const Json& reply, bool success) { answer = Answer{reply, success}; });
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->reply.dump(), R"({"error":"ER_CIPHER"})");
        }
        EXPECT_TRUE(log.contains(c.named)) << c.named;
        if (!c.key.empty()) {
            EXPECT_FALSE(log.contains(c.key)) << "the setting's value never shows";
        }
        engine.runFrames(2);
        EXPECT_EQ(requests(), 0u);
    }
}

TEST_F(RankSystemTest, OneInstanceLivesAcrossScenesAndForgetsItsKeyWithTheStore) {
    engine.registerScene("A", [](vv::Scene&) {});
    engine.registerScene("B", [](vv::Scene& scene) {
        scene.engine().createObject("RankSystem").addComponent<RankSystem>();
    });
    rank->SessionKey = "first";
    engine.loadSceneNow("B");
    engine.runFrames(2);
    ASSERT_EQ(RankSystem::instanse.get(), rank);
    EXPECT_EQ(engine.findObjectsOfType<RankSystem>().size(), 1u) << "the later copy destroyed itself";
    EXPECT_EQ(rank->SessionKey, "first");

    vv::Prefs::setString("login", "ann");
    vv::Prefs::deleteAll();
    EXPECT_EQ(rank->SessionKey, "") << "a wiped profile never uploads into the old account";
}

} // namespace
} // namespace velvane::accounts::test
