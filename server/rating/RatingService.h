#pragma once
// The rating protocol's answers, apart from HTTP: one call per request body, safe from many
// threads. Replies are JSON objects; a failure is {"error": code} with its HTTP status.
//   /testConnection {"result": "connected"}
//   /registerClient, /authClient {"result": session key} (auth adds "useparams")
//   /sendData {"result": "ok"}   /getData {"params": the record, {} before the first upload}
//   /getRating {"result": [rank entries]}: count 0 gives [own], 11 the best ten and the own
//   entry when outside them, 1 to 100 the best that many. An entry whose rating is the sum of
//   the account's verified road scores carries "verified": true.
//   /sendRide {"result": "queued"}: a ride recording (ride/replay/RideRecording.h) waits for
//   its replay (server/rating/RideVerifier.h); ER_BAD_REQUEST for one the reader refuses,
//   ER_BUSY (503) while the queue is full, ER_NO_REPLAY (503) on a server that replays nothing,
//   ER_INTERNAL when the store cannot keep it.
// Session keys are 128 random bits in 32 hex digits, kept only as their SHA-256, several per
// account, gone after kSessionIdleSeconds unused. Wrong passwords and unknown logins give the
// same ER_INVALID_CREDENTIALS; with limits on, kFailedLoginsAllowed failures of one login
// within kFailureWindowSeconds give ER_RATE_LIMITED until the window has passed.
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "server/rating/RatingRequest.h"
#include "server/rating/RatingStore.h"

namespace velvane::rating {

class RideVerifier;

struct ServiceReply {
    int status = 200;
    Json body;
    std::string code() const; // the error code, "" for a success
};

class RatingService {
public:
    static constexpr long long kSessionIdleSeconds = 30LL * 24 * 3600;
    static constexpr int kFailedLoginsAllowed = 10;
    static constexpr long long kFailureWindowSeconds = 15 * 60;
    static constexpr size_t kMaxTrackedLogins = 100000;
    static constexpr size_t kMaxLoginBytes = 64;
    static constexpr size_t kMaxPasswordBytes = 256;

    RatingService(RatingStore& store, Keys keys, bool limits) : m_store(store), m_keys(std::move(keys)), m_limits(limits) {}

    // Where /sendRide's recordings go; without one they are refused with ER_NO_REPLAY.
    void setRideVerifier(RideVerifier* verifier) { m_rides = verifier; }

    ServiceReply handle(Endpoint endpoint, const std::string& body);

private:
    ServiceReply registerAccount(const RatingRequest& r);
    ServiceReply authenticate(const RatingRequest& r);
    ServiceReply sendData(const RatingRequest& r, long long accountId);
    ServiceReply getData(long long accountId);
    ServiceReply getRating(const RatingRequest& r, long long accountId);
    ServiceReply sendRide(const RatingRequest& r, long long accountId);
    ServiceReply openSession(long long accountId, Json reply);
    bool limited(const std::string& login, long long now);
    void noteFailure(const std::string& login, long long now);

    RatingStore& m_store;
    Keys m_keys;
    bool m_limits;
    RideVerifier* m_rides = nullptr;
    std::mutex m_failuresMutex;
    std::map<std::string, std::deque<long long>> m_failures;
};

} // namespace velvane::rating
