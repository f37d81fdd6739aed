/*
 * Carries out decoded requests against the store and builds the JSON replies. Registering and
 * logging in both end in openSession(), which issues the key that the data, rating and ride calls
 * must present; handle() turns that key into an account id before passing them on. Failed logins
 * are kept in memory under a mutex of their own and slow down guessing. Store errors are answered
 * with a general code, without the store's reason.
 */
#include "server/rating/RatingService.h"

#include "platform/crypto/Secrets.h"
#include "server/rating/PasswordHash.h"
#include "server/rating/RideVerifier.h"

namespace velvane::rating {
namespace {

ServiceReply failure(int status, const std::string& code) {
    Json body = Json::object();
    body["error"] = code;
    return {status, std::move(body)};
}

ServiceReply result(Json value) {
    Json body = Json::object();
    body["result"] = std::move(value);
    return {200, std::move(body)};
}

// Wall-clock time, as it is handed to the store with the sessions; the failure window uses it too.
long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json entryJson(const RankEntry& e) {
    Json j = Json::object();
    j["login"] = e.login;
    j["position"] = e.position;
    j["rating"] = e.rating;
    j["const_params"] = e.constParams;
    // The member is left out for an unverified rating, never sent as false.
    if (e.verified) j["verified"] = true;
    return j;
}

} // namespace

// Empty for a reply without an error.
std::string ServiceReply::code() const {
    const auto it = body.find("error");
    return it != body.end() && it->is_string() ? it->get<std::string>() : "";
}

ServiceReply RatingService::handle(Endpoint endpoint, const std::string& body) {
    const Decoded decoded = decodeRequest(endpoint, body, m_keys);
    if (!decoded.request) return failure(decoded.error.status, decoded.error.code);
    const RatingRequest& r = *decoded.request;
    switch (endpoint) {
    case Endpoint::TestConnection: return result("connected");
    case Endpoint::Register: return registerAccount(r);
    case Endpoint::Auth: return authenticate(r);
    default: break;
    }
    // The store knows a session by the hash of its key, so the key is hashed here just as in
    // openSession(). Connection tests, registering and logging in have returned above, since they
    // have no session yet.
    const auto account = m_store.sessionAccount(vv::secure::sha256(r.sessionKey), nowSeconds(), kSessionIdleSeconds);
    if (!account) return failure(401, "ER_INVALID_SESSION");
    if (endpoint == Endpoint::SendData) return sendData(r, *account);
    if (endpoint == Endpoint::GetData) return getData(*account);
    if (endpoint == Endpoint::SendRide) return sendRide(r, *account);
    return getRating(r, *account);
}

ServiceReply RatingService::registerAccount(const RatingRequest& r) {
    // The limits count bytes, not characters: a letter outside ASCII takes two or more in UTF-8.
    if (r.login.empty() || r.login.size() > kMaxLoginBytes || r.password.empty() || r.password.size() > kMaxPasswordBytes)
        return failure(400, "ER_INVALID_FIELDS");
    auto hashed = password::hash(r.password);
    if (!hashed) return failure(500, "ER_INTERNAL");
    auto id = m_store.createAccount(r.login, *hashed, r.constParams);
    // The store decides whether a login is taken; only that reason becomes 409, and any other
    // failure 500.
    if (!id) return id.reason() == RatingStore::kLoginTaken ? failure(409, "ER_LOGIN_TAKEN") : failure(500, "ER_INTERNAL");
    return openSession(*id, Json::object());
}

ServiceReply RatingService::authenticate(const RatingRequest& r) {
    const long long now = nowSeconds();
    // Comes before any password work, so a login over its limit is refused even with the right
    // password.
    if (limited(r.login, now)) return failure(429, "ER_RATE_LIMITED");
    const auto account = m_store.findAccount(r.login);
    // An unknown login still runs verifyNothing() on the password and then gets the same 401 and
    // code as a wrong password, so the reply does not tell which it was.
    const bool good = account ? password::verify(account->passwordHash, r.password)
                              : (password::verifyNothing(r.password), false);
    if (!good) {
        noteFailure(r.login, now);
        return failure(401, "ER_INVALID_CREDENTIALS");
    }
    Json extra = Json::object();
    const auto params = m_store.params(account->id);
    // Sent as a string holding JSON text, whereas getData() sends the parsed object.
    extra["useparams"] = params ? *params : std::string("{}");
    return openSession(account->id, std::move(extra));
}

ServiceReply RatingService::openSession(long long accountId, Json reply) {
    auto key = vv::secure::randomBytes(16);
    if (!key) return failure(500, "ER_INTERNAL");
    // 16 random bytes become 32 hex characters. The hash is taken over this text, because the text
    // is what the client sends back; the store is given only the hash.
    const std::string text = vv::secure::hex(*key);
    if (!m_store.addSession(vv::secure::sha256(text), accountId, nowSeconds(), kSessionIdleSeconds)) return failure(500, "ER_INTERNAL");
    Json body = Json::object();
    body["result"] = text;
    // The extra members follow "result"; one of that name would overwrite the key.
    for (auto& [name, value] : reply.items()) body[name] = value;
    return {200, std::move(body)};
}

ServiceReply RatingService::sendData(const RatingRequest& r, long long accountId) {
    const auto stored = r.isRating ? m_store.setRating(accountId, r.rating) : m_store.setParams(accountId, r.paramsText);
    return stored ? result("ok") : failure(500, "ER_INTERNAL");
}

ServiceReply RatingService::getData(long long accountId) {
    const auto params = m_store.params(accountId);
    Json body = Json::object();
    body["params"] = params ? Json::parse(*params, nullptr, false) : Json::object();
    // Text that does not parse gives a discarded value, which is replaced by an empty object so
    // that the client still gets one.
    if (body["params"].is_discarded()) body["params"] = Json::object();
    return {200, std::move(body)};
}

ServiceReply RatingService::getRating(const RatingRequest& r, long long accountId) {
    if (r.count < 0 || r.count > 100) return failure(400, "ER_INVALID_FIELDS");
    // Looked up for every count, so an account deleted while its session was being used gets the
    // session error even when only the top list was asked for.
    const auto own = m_store.entryOf(accountId);
    if (!own) return failure(401, "ER_INVALID_SESSION");
    Json list = Json::array();
    if (r.count == 0) {
        list.push_back(entryJson(*own));
        return result(std::move(list));
    }
    // 11 means the top ten plus the caller's own row if it lies below them. At place 25 the list
    // has that row as its eleventh; at place 7 it is already among the ten. Other counts up to 100
    // are taken as they are, and 0 above gave the own row alone.
    const int best = r.count == 11 ? 10 : static_cast<int>(r.count);
    for (const RankEntry& e : m_store.top(best)) list.push_back(entryJson(e));
    if (r.count == 11 && own->position > 10) list.push_back(entryJson(*own));
    return result(std::move(list));
}

ServiceReply RatingService::sendRide(const RatingRequest& r, long long accountId) {
    // Without a verifier that can replay, rides are refused before the recording is read.
    if (!m_rides || !m_rides->replays()) return failure(503, "ER_NO_REPLAY");
    auto recording = ride::readRecording(r.rideText);
    // Road 0 is a shared level's proof: it scores nothing here.
    if (!recording || recording->road < 1) return failure(400, "ER_BAD_REQUEST");
    // The queue takes the login along with the id, and the session gave only the id.
    const auto account = m_store.account(accountId);
    if (!account) return failure(401, "ER_INVALID_SESSION");
    switch (m_rides->enqueue(accountId, account->login, std::move(recording).value())) {
    case RideVerifier::Taken::Queued: return result("queued");
    case RideVerifier::Taken::Full: return failure(503, "ER_BUSY");
    case RideVerifier::Taken::NotStored: break;
    }
    return failure(500, "ER_INTERNAL");
}

// A sliding window per login. A failure at time t counts until t + kFailureWindowSeconds - 1 and
// is dropped one second later; the oldest stand in front, so trimming stops at the first that
// still counts.
bool RatingService::limited(const std::string& login, long long now) {
    if (!m_limits) return false;
    std::lock_guard lock(m_failuresMutex);
    auto it = m_failures.find(login);
    if (it == m_failures.end()) return false;
    auto& times = it->second;
    while (!times.empty() && times.front() <= now - kFailureWindowSeconds) times.pop_front();
    // An emptied list is removed with its login. noteFailure() relies on this, since it calls
    // back() on every list kept.
    if (times.empty()) {
        m_failures.erase(it);
        return false;
    }
    return static_cast<int>(times.size()) >= kFailedLoginsAllowed;
}

// The sweep runs only when the map has reached its cap, so an ordinary failure costs no walk over
// all logins. The last time in a list is the newest, so a login is forgotten only once all its
// failures have passed.
void RatingService::noteFailure(const std::string& login, long long now) {
    if (!m_limits) return;
    std::lock_guard lock(m_failuresMutex);
    // Guessed logins by the million must not fill the memory: forget the windows that passed.
    if (m_failures.size() >= kMaxTrackedLogins)
        std::erase_if(m_failures, [now](const auto& entry) { return entry.second.back() <= now - kFailureWindowSeconds; });
    if (m_failures.size() < kMaxTrackedLogins) m_failures[login].push_back(now);
}

} // namespace velvane::rating
