/*
 * Answers an account's place from memory while the wrapped engine keeps the data. A sorted tree
 * gives the place, and a map from id to rating tells which tree key belongs to an account; both
 * must hold the same accounts at all times. Writes that change accounts or ratings go to the
 * engine first and reach the index only if they succeeded, under one mutex. entryOf() first takes
 * in changes made by other connections, then counts the keys ahead. The remaining calls go
 * straight to the engine.
 */
#include "server/rating/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace velvane::rating {
namespace {

// Better places first: a higher rating, then the older account.
struct Key {
    double rating;
    long long id;
    // Key{50, 7} sorts before Key{50, 9}, and both before Key{40, 1}. The rating must not be NaN,
    // which has no order and would break the tree.
    bool operator<(const Key& other) const { return rating != other.rating ? rating > other.rating : id < other.id; }
};

using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

class IndexedStore final : public RatingStore {
public:
    // The tree and the map are already constructed when the body runs, so readAll() can fill them.
    explicit IndexedStore(std::unique_ptr<RatingStore> engine) : m_engine(std::move(engine)) { readAll(); }

    vv::Result<long long> createAccount(const std::string& login, const std::string& passwordHash,
                                        const std::string& constParams) override {
        // Held over both the engine's write and the index's, so no place is worked out between the
        // two.
        std::lock_guard lock(m_mutex);
        auto id = m_engine->createAccount(login, passwordHash, constParams);
        // The index takes a new account to start at rating 0; a failed creation leaves it
        // untouched.
        if (id) put(*id, 0);
        return id;
    }
    std::optional<Account> findAccount(const std::string& login) override { return m_engine->findAccount(login); }
    bool deleteAccount(const std::string& login) override {
        std::lock_guard lock(m_mutex);
        // The id is needed for drop() and must be looked up while the login still exists.
        const auto account = m_engine->findAccount(login);
        if (!account || !m_engine->deleteAccount(login)) return false;
        drop(account->id);
        return true;
    }
    vv::Result<void> addSession(const std::string& keyHash, long long accountId, long long now, long long idle) override {
        return m_engine->addSession(keyHash, accountId, now, idle);
    }
    std::optional<long long> sessionAccount(const std::string& keyHash, long long now, long long idle) override {
        return m_engine->sessionAccount(keyHash, now, idle);
    }
    vv::Result<void> setParams(long long accountId, const std::string& paramsText) override {
        return m_engine->setParams(accountId, paramsText);
    }
    std::optional<std::string> params(long long accountId) override { return m_engine->params(accountId); }
    vv::Result<void> setRating(long long accountId, double rating) override {
        std::lock_guard lock(m_mutex);
        auto stored = m_engine->setRating(accountId, rating);
        // An id the index does not hold is not added here. The old key has to go before the new
        // one comes, because the rating is part of the key.
        if (stored && m_ratings.count(accountId)) {
            drop(accountId);
            put(accountId, rating);
        }
        return stored;
    }
    vv::Result<void> addVerifiedRide(long long accountId, int road, int score) override {
        return m_engine->addVerifiedRide(accountId, road, score);
    }
    vv::Result<long long> addPendingRide(long long accountId, const std::string& recording) override {
        return m_engine->addPendingRide(accountId, recording);
    }
    std::vector<PendingRide> pendingRides() override { return m_engine->pendingRides(); }
    vv::Result<void> removePendingRide(long long id) override { return m_engine->removePendingRide(id); }
    std::vector<RankEntry> top(int count) override { return m_engine->top(count); }
    std::vector<std::pair<long long, double>> ratings() override { return m_engine->ratings(); }
    std::optional<RankEntry> account(long long accountId) override { return m_engine->account(accountId); }
    // The index takes them in itself.
    std::optional<std::vector<RatingChange>> changesElsewhere() override { return std::vector<RatingChange>{}; }

    std::optional<RankEntry> entryOf(long long accountId) override {
        auto entry = m_engine->account(accountId);
        if (!entry) return entry;
        std::lock_guard lock(m_mutex);
        catchUp();
        const auto it = m_ratings.find(accountId);
        // The engine was asked before the lock was taken, so the account may have been deleted
        // since; catchUp() then has removed it.
        if (it == m_ratings.end()) return std::nullopt;
        // order_of_key counts the keys that sort strictly before this one. With ratings 90 (id 3),
        // 70 (id 1) and 70 (id 2), id 2 has two keys ahead and gets place 3.
        entry->position = static_cast<long long>(m_tree.order_of_key(Key{it->second, accountId})) + 1;
        return entry;
    }

private:
    void readAll() {
        m_tree.clear();
        m_ratings.clear();
        for (const auto& [id, rating] : m_engine->ratings()) put(id, rating);
    }
    // Other servers and the command line write the same database: follow what they did.
    void catchUp() {
        const auto changes = m_engine->changesElsewhere();
        // No list means the engine cannot name the changed accounts, so the index is rebuilt
        // whole.
        if (!changes) return readAll();
        for (const RatingChange& change : *changes) {
            // Dropping first serves all cases: a new id has nothing to drop, a changed one loses
            // its old key, and a change without a rating stays dropped.
            drop(change.accountId);
            if (change.rating) put(change.accountId, *change.rating);
        }
    }
    // An id already held must go through drop() first, or its old key would stay in the tree and
    // be counted as another account.
    void put(long long id, double rating) {
        m_tree.insert(Key{rating, id});
        m_ratings[id] = rating;
    }
    void drop(long long id) {
        const auto it = m_ratings.find(id);
        if (it == m_ratings.end()) return;
        // The tree finds a key only by rating and id together, so the map's rating is read before
        // its entry is erased.
        m_tree.erase(Key{it->second, id});
        m_ratings.erase(it);
    }

    std::unique_ptr<RatingStore> m_engine;
    std::mutex m_mutex;
    Tree m_tree;
    std::unordered_map<long long, double> m_ratings;
};

} // namespace

std::unique_ptr<RatingStore> withRankIndex(std::unique_ptr<RatingStore> engine) {
    return std::make_unique<IndexedStore>(std::move(engine));
}

} // namespace velvane::rating
