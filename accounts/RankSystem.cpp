/*
 * Builds the request bodies, encrypts parts of them and posts them from routines of this
 * component. A typical operation passes its checks, then sealed(), then post(); PostRequest()
 * waits for the reply and gives its text to a handler from parsing() or loggingIn(), which calls
 * the caller's callback. A successful Register() or Auth() fills SessionKey, and the uploads and
 * downloads of account data are refused while it is empty. When a checking helper refuses, it has
 * already answered the callback, so the operation just returns.
 */
#include "accounts/RankSystem.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "accounts/RatingReply.h"
#include "accounts/RatingSeam.h"
#include "common/GameLog.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/net/WebRequest.h"
#include "platform/storage/Prefs.h"

namespace velvane::accounts {
namespace {

using common::gameLog;

Json refusal(const char* code) {
    Json error = Json::object();
    error["error"] = code;
    return error;
}

Json member(const char* name, Json value) {
    Json object = Json::object();
    object[name] = std::move(value);
    return object;
}

// The float as the shortest decimal that reads back as it, so 0.1f travels as 0.1.
Json ratingNumber(float rating) {
    // JSON has no form for infinity or NaN, so these travel as null.
    if (!std::isfinite(rating)) return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, rating).ptr;
    // Widening the float directly would keep its rounding error and write 0.1f as
    // 0.10000000149011612. Reading its short text back gives the double nearest to 0.1. to_chars
    // adds no terminator, so end marks where the text stops.
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

} // namespace

void RankSystem::awake() {
    // A later copy leaves before it subscribes or registers, so the first instance keeps its
    // session key and its place in the seam.
    if (instanse && instanse.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instanse = this;
    engine().dontDestroyOnLoad(gameObject());
    GameKey = vv::Settings::getString("rating.game_key");
    SecurityKey = vv::Settings::getString("rating.aes_key");
    IV = vv::Settings::getString("rating.aes_iv");
    // The member's initial value serves as the default when the setting is missing.
    ServerAdress = vv::Settings::getString("rating.address", ServerAdress);
    // A wiped profile must never upload into the account it was wiped from.
    m_forgetOnDeleteAll = vv::Prefs::deletedAll().subscribe([this] {
        SessionKey.clear();
        holdPushes();
    });
    registerRatingSeam(this);
}

void RankSystem::onDestroy() {
    // A copy turned away in awake() is destroyed too; without this test it would unregister the
    // live instance.
    if (instanse.get() != this) return;
    registerRatingSeam(nullptr);
    instanse = nullptr;
}

vv::Result<std::string> RankSystem::Encrypt(std::string_view message) const {
    if (SecurityKey.size() != vv::aes::kKeyBytes) return vv::fail("rating.aes_key is not 32 bytes");
    if (IV.size() != vv::aes::kBlockBytes) return vv::fail("rating.aes_iv is not 16 bytes");
    auto cipher = vv::aes::encryptCbc(SecurityKey, IV, message);
    if (!cipher) return vv::fail(cipher.reason());
    // The cipher's output is binary, and base64 lets it travel inside a JSON string.
    return vv::base64::encode(*cipher);
}

// An empty result means the callback has already run, so the caller must only return; calling it
// again would answer twice.
std::optional<std::string> RankSystem::sealed(const Json& inner, const DelJson& callback) const {
    auto text = Encrypt(indented(inner));
    if (text) return std::move(text).value();
    gameLog("cannot encrypt for the rating server: " + text.reason());
    callback(refusal("ER_CIPHER"), false);
    return std::nullopt;
}

bool RankSystem::refusesWithoutServer(const DelJson& callback) const {
    if (!GameKey.empty() && !ServerAdress.empty()) return false;
    callback(refusal("ER_INVALID_FIELDS"), false);
    return true;
}

bool RankSystem::refusesWithoutSession(const DelJson& callback) const {
    // WithoutAcc wins over a session key that is still held from an earlier login.
    if (!SessionKey.empty() && !WithoutAcc) return false;
    callback(refusal("ER_INVALID_FIELDS"), false);
    return true;
}

// The parameters are taken by value because the coroutine goes on after the call that started it;
// references could dangle after the first co_await.
vv::Routine RankSystem::PostRequest(std::string address, std::string jsonText, Del callback) {
    const auto request = vv::WebRequest::post(std::move(address), std::move(jsonText), {{"Content-Type", "application/json"}});
    // request stays in the coroutine's frame during the wait, which keeps the raw pointer in the
    // condition valid.
    co_await vv::until([r = request.get()] { return r->isDone(); });
    if (!request->arrived()) {
        gameLog("Error While Sending: " + forLog(request->transportError()));
        // Here the text is the transport's message and no reply body; the false tells the handler
        // not to parse it.
        callback(request->transportError(), false);
        co_return;
    }
    callback(request->text(), true);
}

std::string RankSystem::addressOf(const std::string& path) const {
    const std::string address = ServerAdress + path;
    return ServerAdress.find("://") == std::string::npos ? "http://" + address : address;
}

void RankSystem::post(const std::string& path, const Json& body, Del handler) {
    startRoutine(PostRequest(addressOf(path), indented(body), std::move(handler)));
}

// The returned handler calls also before callback, even for a body that is no JSON object. When no
// reply arrived, also is skipped and callback gets the transport's text as "error".
RankSystem::Del RankSystem::parsing(DelJson callback, std::function<void(const std::string&, const Json&, bool)> also) {
    return [callback = std::move(callback), also = std::move(also)](const std::string& text, bool arrived) {
        Json reply;
        if (!arrived) {
            callback(member("error", text), false);
            return;
        }
        const RatingReply read = readReply(text, reply);
        if (also) also(text, reply, read.isObject);
        if (!read.isObject) gameLog("rating server reply is not a JSON object: " + forLog(text));
        callback(reply, read.success);
    };
}

void RankSystem::TestConnection() {
    if (GameKey.empty() || ServerAdress.empty()) return;
    post(TestConnectionPostHeade, member("gameKey", GameKey), [](const std::string& text, bool arrived) {
        if (arrived) gameLog("Received: " + forLog(text));
    });
}

void RankSystem::Register(const std::string& login, const std::string& password, DelJson callback, const Json* extras) {
    if (refusesWithoutServer(callback)) return;
    Json credentials = member("login", login);
    credentials["password"] = password;
    const auto regInfo = sealed(credentials, callback);
    if (!regInfo) return;
    Json second = member("regInfo", *regInfo);
    // extras is read and encrypted within this call, so the pointer need not stay valid
    // afterwards. If encrypting it fails, nothing is posted, not even the credentials. Otherwise
    // the body is [{"gameKey"}, {"regInfo", "regAdditions"}].
    if (extras) {
        const auto regAdditions = sealed(*extras, callback);
        if (!regAdditions) return;
        second["regAdditions"] = *regAdditions;
    }
    Json body = Json::array({member("gameKey", GameKey), second});
    post(RegisterPostHeade, body, loggingIn(std::move(callback)));
}

void RankSystem::Auth(const std::string& login, const std::string& password, DelJson callback) {
    if (refusesWithoutServer(callback)) return;
    if (WithoutAcc) {
        callback(refusal("ER_INVALID_FIELDS"), false);
        return;
    }
    Json credentials = member("login", login);
    credentials["password"] = password;
    const auto authInfo = sealed(credentials, callback);
    if (!authInfo) return;
    post(AuthPostHeade, Json::array({member("gameKey", GameKey), member("authInfo", *authInfo)}),
         loggingIn(std::move(callback)));
}

// The handlers run inside this component's routines, so only while it lives.
RankSystem::Del RankSystem::loggingIn(DelJson callback) {
    return [this, callback = std::move(callback)](const std::string& text, bool arrived) {
        // The handler from parsing() is called on the spot, so the inner lambda's reference to
        // callback is still valid when used.
        parsing([this, &callback](const Json& reply, bool success) {
            if (!success) {
                callback(reply, false);
                return;
            }
            // A success whose "result" is no usable key is reported as a failure and leaves
            // SessionKey as it was. A good key is stored before the callback runs, so the caller
            // can start an account operation from inside it.
            const auto key = sessionKeyOf(reply);
            if (!key) {
                gameLog("rating server reply without a session key");
                callback(reply, false);
                return;
            }
            SessionKey = *key;
            callback(reply, true);
        })(text, arrived);
    };
}

void RankSystem::SendData(const Json* data, DelJson callback) {
    // data is read only during this call, which lets the seam pass the address of a local record.
    if (!data || data->contains("gameKey")) {
        callback(refusal("ER_INVALID_FIELDS"), false);
        return;
    }
    if (refusesWithoutSession(callback)) return;
    Json inner = member("sessionKey", SessionKey);
    inner["type"] = "params";
    // The record travels as a string, not as a nested object: its indented JSON text between two
    // single quotes.
    inner["userData"] = "'" + indented(*data) + "'";
    const auto userData = sealed(inner, callback);
    if (!userData) return;
    post(SendPostHeade, Json::array({member("gameKey", GameKey), member("userData", *userData)}),
         parsing(std::move(callback)));
}

void RankSystem::SendRating(float rating, DelJson callback) {
    if (refusesWithoutSession(callback)) return;
    Json inner = member("sessionKey", SessionKey);
    inner["type"] = "rating";
    inner["userData"] = ratingNumber(rating);
    const auto userData = sealed(inner, callback);
    if (!userData) return;
    post(SendPostHeade, Json::array({member("gameKey", GameKey), member("userData", *userData), inner}),
         parsing(std::move(callback), [](const std::string&, const Json& reply, bool isObject) {
             // parsing() logs a reply that is no object, so logging only objects here keeps a
             // reply from appearing twice.
             if (isObject) gameLog(replyText(reply));
         }));
}

void RankSystem::GetRating(std::uint32_t count, DelJson callback) {
    if (refusesWithoutSession(callback)) return;
    Json inner = member("sessionKey", SessionKey);
    inner["count"] = count;
    const auto userData = sealed(inner, callback);
    if (!userData) return;
    post(GetRatingHeade, Json::array({member("gameKey", GameKey), member("userData", *userData)}),
         parsing(std::move(callback), [](const std::string& text, const Json&, bool) { gameLog(forLog(text)); }));
}

void RankSystem::GettingData(DelJson callback) {
    if (refusesWithoutSession(callback)) return;
    const Json inner = member("sessionKey", SessionKey);
    // What gets encrypted is the object {"sessionKey": ...}, not the bare key.
    const auto sessionKey = sealed(inner, callback);
    if (!sessionKey) return;
    post(GetPostHeade, Json::array({member("gameKey", GameKey), member("sessionKey", *sessionKey), inner}),
         parsing(std::move(callback)));
}

void RankSystem::SendRide(const std::string& recordingText, DelJson callback) {
    // Values past a recording's depth are dropped as they are read (a spoiled file nests
    // anything): what is written again stays shallow, and the server refuses what is left.
    Json ride = Json::parse(recordingText, [](int depth, Json::parse_event_t, Json&) { return depth <= 4; }, false);
    // Text that fails to parse gives a discarded value and is refused here, as an array or a
    // number is, before the session is looked at.
    if (!ride.is_object()) {
        callback(refusal("ER_INVALID_FIELDS"), false);
        return;
    }
    if (refusesWithoutSession(callback)) return;
    Json second = member("sessionKey", SessionKey);
    // Moved because a recording can be large; ride must not be used after this.
    second["ride"] = std::move(ride);
    // Compact: a recording indented would be several times its size.
    const Json body = Json::array({member("gameKey", GameKey), std::move(second)});
    // PostRequest() is started directly because post() would indent the body. The replace handler
    // keeps dump() from throwing on bytes that are not UTF-8.
    startRoutine(PostRequest(addressOf(SendRideHeade), body.dump(-1, ' ', false, Json::error_handler_t::replace), parsing(std::move(callback))));
}

} // namespace velvane::accounts
