/*
 * Keeps accounts, sessions, verified scores and pending rides in one SQLite file, behind a single
 * connection shared by the request threads. openSqliteStore opens the file, applies the schema and
 * hands the connection to the store, which closes it at its end. Each store call takes the mutex,
 * prepares a short-lived statement, binds its parameters, steps it and copies the results out
 * before the statement is finalized. Plain one-row writes share one helper, change().
 */
#include <filesystem>
#include <mutex>

#include <sqlite3.h>

#include "server/rating/RankSql.h"
#include "server/rating/RatingStore.h"

namespace velvane::rating {
namespace {

constexpr const char* kSchema = R"(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  login TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  const_params TEXT NOT NULL DEFAULT '',
  params TEXT,
  rating REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS accounts_by_rank ON accounts (rating DESC, id);
CREATE TABLE IF NOT EXISTS sessions (
  key_hash BLOB PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  last_used INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_use ON sessions (last_used);
CREATE TABLE IF NOT EXISTS verified_rides (
  account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  road INTEGER NOT NULL,
  score INTEGER NOT NULL,
  PRIMARY KEY (account_id, road)
);
CREATE TABLE IF NOT EXISTS pending_rides (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  recording TEXT NOT NULL
);
)";


// One prepared statement, reset and cleared when it goes.
class Statement {
public:
    // SQL that fails to prepare leaves m_stmt null: the binds then do nothing and step() returns
    // SQLITE_ERROR, so callers need to check only the step.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Parameters count from 1, result columns from 0. SQLITE_TRANSIENT makes SQLite take its own
    // copy, so the string may die before the step.
    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(m_stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& bytes) {
        sqlite3_bind_blob(m_stmt, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, long long value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    Statement& bind(int i, double value) {
        sqlite3_bind_double(m_stmt, i, value);
        return *this;
    }
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    long long integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    std::string text(int column) const {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its length. A NULL column comes back as "", so a caller that must tell the two
        // apart asks isNull() first.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// In each method the lock is declared before the statements, so they are finalized while it is
// still held. A statement left open would also keep sqlite3_close from closing the connection.
class SqliteRatingStore final : public RatingStore {
public:
    // The discarded call records the current data version as the baseline; otherwise the first
    // outside call would report a change even when nothing had happened since opening.
    explicit SqliteRatingStore(sqlite3* db) : m_db(db) { changesElsewhere(); }
    ~SqliteRatingStore() override { sqlite3_close(m_db); }

    vv::Result<long long> createAccount(const std::string& login, const std::string& passwordHash,
                                        const std::string& constParams) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "INSERT INTO accounts (login, password_hash, const_params) VALUES (?1, ?2, ?3)");
        const int rc = s.bind(1, login).bind(2, passwordHash).bind(3, constParams).step();
        // The UNIQUE login is the one constraint these values can break, because a bound string is
        // never NULL, not even an empty one. Letting the insert decide leaves no gap between a
        // lookup and the write.
        if (rc == SQLITE_CONSTRAINT) return vv::fail(kLoginTaken);
        if (rc != SQLITE_DONE) return vv::fail(sqlite3_errmsg(m_db));
        // The last row id belongs to the connection, so it must be read before the lock is
        // released, or another thread's insert could replace it.
        return static_cast<long long>(sqlite3_last_insert_rowid(m_db));
    }

    std::optional<Account> findAccount(const std::string& login) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "SELECT id, password_hash FROM accounts WHERE login = ?1");
        if (s.bind(1, login).step() != SQLITE_ROW) return std::nullopt;
        return Account{s.integer(0), login, s.text(1)};
    }

    bool deleteAccount(const std::string& login) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "DELETE FROM accounts WHERE login = ?1");
        // A DELETE that matches nothing also ends in SQLITE_DONE; the change count tells whether
        // the login existed.
        return s.bind(1, login).step() == SQLITE_DONE && sqlite3_changes(m_db) > 0;
    }

    vv::Result<void> addSession(const std::string& keyHash, long long accountId, long long now, long long idle) override {
        std::lock_guard lock(m_mutex);
        Statement stale(m_db, "DELETE FROM sessions WHERE last_used < ?1");
        // With now 3000000 and idle 2592000 the cutoff is 408000: a session last used at 407999
        // goes, one at 408000 stays. The result is ignored because sessionAccount() applies the
        // same cutoff to the key it is asked for.
        stale.bind(1, now - idle).step();
        Statement s(m_db, "INSERT INTO sessions (key_hash, account_id, last_used) VALUES (?1, ?2, ?3)");
        if (s.bindBlob(1, keyHash).bind(2, accountId).bind(3, now).step() != SQLITE_DONE)
            return vv::fail(sqlite3_errmsg(m_db));
        return {};
    }

    std::optional<long long> sessionAccount(const std::string& keyHash, long long now, long long idle) override {
        std::lock_guard lock(m_mutex);
        // Must come before the touch below, which would otherwise renew an expired session instead
        // of ending it.
        Statement expire(m_db, "DELETE FROM sessions WHERE key_hash = ?1 AND last_used < ?2");
        expire.bindBlob(1, keyHash).bind(2, now - idle).step();
        // RETURNING renews the session and yields its account in one statement; no row means the
        // key is unknown or has just expired.
        Statement touch(m_db, "UPDATE sessions SET last_used = ?2 WHERE key_hash = ?1 RETURNING account_id");
        if (touch.bindBlob(1, keyHash).bind(2, now).step() != SQLITE_ROW) return std::nullopt;
        return touch.integer(0);
    }

    vv::Result<void> setParams(long long accountId, const std::string& paramsText) override {
        return change("UPDATE accounts SET params = ?2 WHERE id = ?1", accountId, [&](Statement& s) { s.bind(2, paramsText); });
    }

    std::optional<std::string> params(long long accountId) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "SELECT params FROM accounts WHERE id = ?1");
        if (s.bind(1, accountId).step() != SQLITE_ROW || s.isNull(0)) return std::nullopt;
        return s.text(0);
    }

    vv::Result<void> setRating(long long accountId, double rating) override {
        return change("UPDATE accounts SET rating = ?2 WHERE id = ?1", accountId, [&](Statement& s) { s.bind(2, rating); });
    }

    vv::Result<void> addVerifiedRide(long long accountId, int road, int score) override {
        // In the upsert, the bare score is the stored one and excluded.score the new one: with 800
        // stored, 650 leaves 800 and 900 replaces it. The int arguments are cast because bind()
        // would be ambiguous between long long and double.
        return change("INSERT INTO verified_rides (account_id, road, score) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (account_id, road) DO UPDATE SET score = MAX(score, excluded.score)",
                      accountId, [&](Statement& s) { s.bind(2, static_cast<long long>(road)).bind(3, static_cast<long long>(score)); });
    }

    vv::Result<long long> addPendingRide(long long accountId, const std::string& recording) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "INSERT INTO pending_rides (account_id, recording) VALUES (?1, ?2)");
        if (s.bind(1, accountId).bind(2, recording).step() != SQLITE_DONE) return vv::fail(sqlite3_errmsg(m_db));
        return static_cast<long long>(sqlite3_last_insert_rowid(m_db));
    }

    std::vector<PendingRide> pendingRides() override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "SELECT p.id, p.account_id, a.login, p.recording FROM pending_rides p "
                          "JOIN accounts a ON a.id = p.account_id ORDER BY p.id");
        std::vector<PendingRide> out;
        while (s.step() == SQLITE_ROW) out.push_back({s.integer(0), s.integer(1), s.text(2), s.text(3)});
        return out;
    }

    vv::Result<void> removePendingRide(long long id) override {
        // Here change()'s first parameter carries the ride's id, not an account's, and nothing
        // else is left to bind. Removing a ride that is already gone succeeds.
        return change("DELETE FROM pending_rides WHERE id = ?1", id, [](Statement&) {});
    }

    std::vector<RankEntry> top(int count) override {
        std::lock_guard lock(m_mutex);
        // The order matches the accounts_by_rank index, so the best rows can be read without
        // sorting the table. Equal ratings go to the lower id, as in entryOf(), so both give an
        // account the same place.
        Statement s(m_db, "SELECT a.login, a.rating, a.const_params, " VERIFIED_SQL " FROM accounts a ORDER BY a.rating DESC, a.id LIMIT ?1");
        s.bind(1, static_cast<long long>(count));
        std::vector<RankEntry> out;
        while (s.step() == SQLITE_ROW)
            out.push_back({s.text(0), static_cast<long long>(out.size()) + 1, s.real(1), s.text(2), s.integer(3) != 0});
        return out;
    }

    std::optional<RankEntry> entryOf(long long accountId) override {
        std::lock_guard lock(m_mutex);
        // The place is the number of accounts ahead plus one. With ratings 90 (id 4), 70 (id 2)
        // and 70 (id 5), id 5 has two ahead and gets place 3, while id 2 gets place 2.
        Statement s(m_db,
                    "SELECT a.login, a.rating, a.const_params, (SELECT COUNT(*) FROM accounts b WHERE b.rating > a.rating "
                    "OR (b.rating = a.rating AND b.id < a.id)) + 1, " VERIFIED_SQL " FROM accounts a WHERE a.id = ?1");
        if (s.bind(1, accountId).step() != SQLITE_ROW) return std::nullopt;
        return RankEntry{s.text(0), s.integer(3), s.real(1), s.text(2), s.integer(4) != 0};
    }

    std::optional<RankEntry> account(long long accountId) override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "SELECT a.login, a.rating, a.const_params, " VERIFIED_SQL " FROM accounts a WHERE a.id = ?1");
        if (s.bind(1, accountId).step() != SQLITE_ROW) return std::nullopt;
        return RankEntry{s.text(0), 0, s.real(1), s.text(2), s.integer(3) != 0};
    }

    std::vector<std::pair<long long, double>> ratings() override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "SELECT id, rating FROM accounts");
        std::vector<std::pair<long long, double>> out;
        while (s.step() == SQLITE_ROW) out.emplace_back(s.integer(0), s.real(1));
        return out;
    }

    // SQLite says only that another connection committed something, not what.
    std::optional<std::vector<RatingChange>> changesElsewhere() override {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, "PRAGMA data_version");
        // data_version moves when another connection commits, not for commits made through this
        // one. A failed read gives -1, which never counts as unchanged, so the caller reads all
        // ratings again.
        const long long version = s.step() == SQLITE_ROW ? s.integer(0) : -1;
        if (version == m_dataVersion && version != -1) return std::vector<RatingChange>{};
        // Stored before the caller rereads the ratings: a commit landing in between moves the
        // version again and is reported by the next call.
        m_dataVersion = version;
        return std::nullopt;
    }

private:
    // Runs one write whose ?1 is the given id; the callback binds the parameters from ?2 on. It
    // runs under the lock, so it must not call back into the store: the mutex is not recursive. An
    // UPDATE or DELETE that matches no row still counts as success.
    template <class Bind>
    vv::Result<void> change(const char* sql, long long accountId, Bind bind) {
        std::lock_guard lock(m_mutex);
        Statement s(m_db, sql);
        s.bind(1, accountId);
        bind(s);
        if (s.step() != SQLITE_DONE) return vv::fail(sqlite3_errmsg(m_db));
        return {};
    }

    sqlite3* m_db;
    // SQLite's own full mutex covers single calls only. This one keeps a step together with the
    // error text, change count or row id read after it.
    std::mutex m_mutex;
    long long m_dataVersion = -1;
};

} // namespace

vv::Result<std::unique_ptr<RatingStore>> openSqliteStore(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // An error here is not checked, as opening the file then fails and gives the reason. A bare
    // file name has no parent folder to make.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // must still be closed, so the text is copied first.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return vv::fail("cannot open " + path + ": " + why);
    }
    // Set before the schema runs, so that a lock held by another process is waited for, up to 5000
    // ms, rather than failing at once.
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        return vv::fail("cannot use " + path + " as a rating store: " + why);
    }
    // From here the store owns the connection; until this point each failure path closes it
    // itself.
    return std::unique_ptr<RatingStore>(new SqliteRatingStore(db));
}

} // namespace velvane::rating
