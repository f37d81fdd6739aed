#pragma once
// Where the rating server keeps accounts, sessions, progress records and ratings. One
// interface for every engine the server can run on; each call is one transaction and safe to
// call from the server's request threads. Ranking: rating descending, then account id.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace velvane::rating {

struct Account {
    long long id = 0;
    std::string login;
    std::string passwordHash;
};

// A rating made or changed (rating set) or an account gone (rating empty).
struct RatingChange {
    long long accountId = 0;
    std::optional<double> rating;
};

struct RankEntry {
    std::string login;
    long long position = 0; // 1 for the best
    double rating = 0;
    std::string constParams; // the registration extras as their text
    // The rating is the sum of the account's verified road scores (and above 0).
    bool verified = false;
};

// A ride taken for replay (server/rating/RideVerifier.h) that has no verdict yet.
struct PendingRide {
    long long id = 0; // ascending in the order they were taken
    long long accountId = 0;
    std::string login;
    std::string recording; // its text
};

class RatingStore {
public:
    virtual ~RatingStore() = default;

    // Fails with kLoginTaken when the login exists.
    virtual vv::Result<long long> createAccount(const std::string& login, const std::string& passwordHash,
                                                const std::string& constParams) = 0;
    virtual std::optional<Account> findAccount(const std::string& login) = 0;
    virtual bool deleteAccount(const std::string& login) = 0;

    // Sessions by the SHA-256 of their key; a session unused for idleSeconds is gone (adding
    // one also clears away every such session).
    virtual vv::Result<void> addSession(const std::string& keyHash, long long accountId, long long nowSeconds,
                                        long long idleSeconds) = 0;
    virtual std::optional<long long> sessionAccount(const std::string& keyHash, long long nowSeconds,
                                                    long long idleSeconds) = 0;

    virtual vv::Result<void> setParams(long long accountId, const std::string& paramsText) = 0;
    virtual std::optional<std::string> params(long long accountId) = 0;
    virtual vv::Result<void> setRating(long long accountId, double rating) = 0;
    // A replayed ride of a road reached this score: the account's verified score of that road
    // becomes it when higher.
    virtual vv::Result<void> addVerifiedRide(long long accountId, int road, int score) = 0;
    // Rides waiting for their replay outlive the server that took them and go with their
    // account. pendingRides lists them oldest first.
    virtual vv::Result<long long> addPendingRide(long long accountId, const std::string& recording) = 0;
    virtual std::vector<PendingRide> pendingRides() = 0;
    virtual vv::Result<void> removePendingRide(long long id) = 0;
    virtual std::vector<RankEntry> top(int count) = 0;
    // With its place; an engine alone counts the accounts above (linear), openStore's index
    // does not (server/rating/RankIndex.h).
    virtual std::optional<RankEntry> entryOf(long long accountId) = 0;
    // The entry without its place (position 0).
    virtual std::optional<RankEntry> account(long long accountId) = 0;
    // Every account's id and rating, in no order.
    virtual std::vector<std::pair<long long, double>> ratings() = 0;
    // The accounts other connections (another server, the command line) made, rated or deleted
    // since the last call, each with its rating as it stands now; this store's own changes may
    // come too. Empty when there is nothing new; nullopt when the engine cannot tell what
    // changed, and every rating must be read again.
    virtual std::optional<std::vector<RatingChange>> changesElsewhere() = 0;

    static constexpr const char* kLoginTaken = "login taken";
};

// The SQLite engine: one file, created with its folder when missing.
vv::Result<std::unique_ptr<RatingStore>> openSqliteStore(const std::string& path);
// The PostgreSQL engine on a libpq connection string; makes its tables when missing.
vv::Result<std::unique_ptr<RatingStore>> openPostgresStore(const std::string& conninfo);
// "sqlite:PATH" or "postgresql:CONNINFO", with the rank index over it.
vv::Result<std::unique_ptr<RatingStore>> openStore(const std::string& spec);

} // namespace velvane::rating
