#pragma once
// The rating server's only client, a long-lived component: registers and logs in accounts,
// holds the session key, uploads the progress record and the rating, downloads the record
// and the ranked list. One instance survives scene loads (instanse); a later copy destroys
// its own object when created. Every operation runs on the main thread and either refuses at
// once (its callback runs before it returns, with {"error": "ER_INVALID_FIELDS"}) or starts one
// POST and returns; the callback runs in the frame the reply is handled.
//
// The game key, AES key and vector and the address come from the settings rating.game_key,
// rating.aes_key (32 bytes), rating.aes_iv (16 bytes) and rating.address ("127.0.0.1:3000"),
// read when the component wakes. A key or vector of the wrong length fails the operation with
// {"error": "ER_CIPHER"} and a line naming the setting; nothing is sent. The session key is
// kept in memory only and forgotten whenever the stored settings are all deleted.
//
// The live instance is the rating side of the menus' seam (accounts/RatingSeam.h). It also
// keeps whether pushes of the stored profile may go up: not until a login's progress download
// has reconciled the profile with the account, and not again after a push failed or the
// stored settings were deleted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Result.h"
#include "platform/core/Routine.h"

namespace velvane::accounts {

class RankSystem : public vv::Behaviour<RankSystem> {
public:
    using Json = nlohmann::ordered_json;
    // The reply text (or the transport's error text) and whether a reply arrived.
    using Del = std::function<void(const std::string& text, bool success)>;
    // The reply object and whether it is a success.
    using DelJson = std::function<void(const Json& reply, bool success)>;

    static inline vv::Ref<RankSystem> instanse;
    // No instance, or WithoutAcc set: nothing may go to the server.
    static bool noAccount() { return !instanse || instanse->WithoutAcc; }

    bool WithoutAcc = false;
    std::string GameKey;
    std::string SecurityKey;
    std::string IV;
    std::string ServerAdress = "127.0.0.1:3000";
    std::string SessionKey;
    std::string TestConnectionPostHeade = "/testConnection";
    std::string RegisterPostHeade = "/registerClient";
    std::string AuthPostHeade = "/authClient";
    std::string SendPostHeade = "/sendData";
    std::string GetPostHeade = "/getData";
    std::string GetRatingHeade = "/getRating";
    std::string SendRideHeade = "/sendRide";

    void awake() override;
    void onDestroy() override;

    bool pushesAllowed() const { return m_pushesAllowed; }
    void allowPushes() { m_pushesAllowed = true; }
    void holdPushes() { m_pushesAllowed = false; }

    void TestConnection();
    // extras may be null: the body then has no "regAdditions".
    void Register(const std::string& login, const std::string& password, DelJson callback, const Json* extras = nullptr);
    void Auth(const std::string& login, const std::string& password, DelJson callback);
    // data may be null (refused), as may a data object holding "gameKey".
    void SendData(const Json* data, DelJson callback);
    void SendRating(float rating, DelJson callback);
    void GetRating(std::uint32_t count, DelJson callback);
    void GettingData(DelJson callback);
    // A ride recording's text (ride/replay/RideRecording.h) for the server to replay; not a
    // JSON object: refused. [{"gameKey"}, {"sessionKey", "ride"}], in clear.
    void SendRide(const std::string& recordingText, DelJson callback);

    // Base64 of the message ciphered with the key and vector; the failure names the setting.
    vv::Result<std::string> Encrypt(std::string_view message) const;
    vv::Routine PostRequest(std::string address, std::string jsonText, Del callback);

private:
    bool refusesWithoutServer(const DelJson& callback) const;
    bool refusesWithoutSession(const DelJson& callback) const;
    // E(inner); on a failure logs it, answers ER_CIPHER and gives nothing.
    std::optional<std::string> sealed(const Json& inner, const DelJson& callback) const;
    // Parses, then stores the session key of a success that carries one.
    Del loggingIn(DelJson callback);
    std::string addressOf(const std::string& path) const; // with "http://" when it has no scheme
    void post(const std::string& path, const Json& body, Del handler);
    // The reply handler of the operations that only parse; also the base of the others.
    static Del parsing(DelJson callback, std::function<void(const std::string&, const Json&, bool)> also = {});

    vv::Subscription m_forgetOnDeleteAll;
    bool m_pushesAllowed = false;
};

} // namespace velvane::accounts
