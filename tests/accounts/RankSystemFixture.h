#pragma once
// A RankSystem in a live engine with web requests in lockstep, talking to a real HTTP server
// on 127.0.0.1 that records every body by path and answers what the test sets. The settings
// hold a 32-byte key, a 16-byte vector and the game key "GK".
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/net/NetSystem.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TempStores.h"

namespace velvane::accounts::test {

using Json = RankSystem::Json;

inline const std::string kKey = "0123456789abcdef0123456789abcdef";
inline const std::string kIv = "fedcba9876543210";

struct Answer {
    Json reply;
    bool success = false;
};

class RankSystemTest : public ::testing::Test {
protected:
    // A reply that comes only after the exchange's time-out of 1 s, when the test sets one.
    static constexpr const char* kNeverInTime = "{\"late\": true}";
    static constexpr const char* kPaths[] = {"/testConnection", "/registerClient", "/authClient",
                                             "/sendData",       "/getData",        "/getRating"};

    RankSystemTest() {
        for (const char* path : kPaths)
            server.routes().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                bodies[path].push_back(req.body);
                const auto it = replies.find(path);
                const std::string text = it == replies.end() ? "{}" : it->second;
                if (text == kNeverInTime) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                res.set_content(text, "application/json");
            });
        server.start();
        vv::Settings::clear();
        configure(kKey, kIv);
        net.setLockstep(true);
        rank = &makeRankSystem();
    }
    ~RankSystemTest() override {
        engine.shutdown();
        vv::Settings::clear();
    }

    void configure(const std::string& key, const std::string& iv) {
        vv::Settings::clear();
        vv::Settings::parse("rating.game_key = GK\nrating.aes_key = " + key + "\nrating.aes_iv = " + iv +
                                "\nrating.address = 127.0.0.1:" + std::to_string(server.port()) + "\n",
                            "test.conf");
    }

    RankSystem& makeRankSystem() { return engine.createObject("RankSystem").addComponent<RankSystem>(); }

    void reply(const std::string& path, const std::string& text) {
        std::lock_guard lock(mutex);
        replies[path] = text;
    }
    std::vector<std::string> bodiesOf(const std::string& path) {
        std::lock_guard lock(mutex);
        return bodies[path];
    }
    size_t requests() {
        std::lock_guard lock(mutex);
        size_t n = 0;
        for (const auto& [path, list] : bodies) n += list.size();
        return n;
    }

    // Runs the operation and the frames until its callback ran (none when it never does).
    std::optional<Answer> call(const std::function<void(RankSystem::DelJson)>& operation, int maxFrames = 5) {
        std::optional<Answer> answer;
        operation([&answer](const Json& reply, bool success) { answer = Answer{reply, success}; });
        for (int i = 0; i < maxFrames && !answer; ++i) engine.runFrame(1.0 / 60);
        return answer;
    }

    static std::string sealed(const std::string& text) {
        return vv::base64::encode(*vv::aes::encryptCbc(kKey, kIv, text));
    }
    static std::string opened(const std::string& base64) {
        const auto cipher = vv::base64::decode(base64);
        if (!cipher) return "<not base64>";
        return vv::aes::decryptCbc(kKey, kIv, *cipher).valueOr(std::string("<does not decrypt>"));
    }

    // What the handlers write goes before the server, so that the server stops (and its last
    // handler returns) before these go.
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> bodies;
    std::map<std::string, std::string> replies;

    vv::test::LocalServer server;
    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::NetSystem net{engine};
    RankSystem* rank = nullptr;
};

} // namespace velvane::accounts::test
