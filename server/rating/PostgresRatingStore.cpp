/*
 * Keeps accounts, sessions and rides in PostgreSQL behind the RatingStore interface. Store methods
 * pass SQL and bound values to run(), which borrows a pooled connection and returns a result that
 * Rows frees. A separate connection does nothing but listen: a trigger announces changed account
 * ids, and changesElsewhere() turns them into current ratings. openPostgresStore() must create the
 * tables and start listening before the store is built.
 */
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <libpq-fe.h>

#include "server/rating/PostgresConnections.h"
#include "server/rating/RankSql.h"
#include "server/rating/RatingStore.h"

namespace velvane::rating {
namespace {

// Runs at each opening, so each statement must tolerate what already exists. The rank index has
// the same order as top(). The trigger fires for rating updates but not for a change of params; on
// a delete NEW is null, so COALESCE takes the id from OLD.
constexpr const char* kSchema = R"(
SET client_min_messages = warning;
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  login TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  const_params TEXT NOT NULL DEFAULT '',
  params TEXT,
  rating DOUBLE PRECISION NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS accounts_by_rank ON accounts (rating DESC, id);
CREATE TABLE IF NOT EXISTS sessions (
  key_hash BYTEA PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  last_used BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_use ON sessions (last_used);
CREATE TABLE IF NOT EXISTS verified_rides (
  account_id BIGINT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  road INTEGER NOT NULL,
  score INTEGER NOT NULL,
  PRIMARY KEY (account_id, road)
);
CREATE TABLE IF NOT EXISTS pending_rides (
  id BIGSERIAL PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  recording TEXT NOT NULL
);
CREATE OR REPLACE FUNCTION rating_changed() RETURNS trigger AS $$
BEGIN
  PERFORM pg_notify('rating_changes', COALESCE(NEW.id, OLD.id)::text);
  RETURN NULL;
END $$ LANGUAGE plpgsql;
CREATE OR REPLACE TRIGGER rating_changed AFTER INSERT OR DELETE OR UPDATE OF rating ON accounts
  FOR EACH ROW EXECUTE FUNCTION rating_changed();
)";

// Every server on the database hears every account made, rated or deleted, in commit order.
constexpr const char* kListen = "LISTEN rating_changes";

constexpr const char* kUniqueViolation = "23505";
// Enough for the request threads of a busy server, well inside PostgreSQL's default 100.
constexpr size_t kConnections = 8;

// libpq's messages end in a line break.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// One parameter as libpq takes it: text, or raw bytes for a BYTEA column.
struct Param {
    std::string value;
    bool binary = false;

    // The constructors are implicit so that a call can list mixed values in braces. A plain int
    // would be ambiguous between long long and double, which is why callers cast it.
    Param(std::string text) : value(std::move(text)) {}
    Param(const char* text) : value(text) {}
    Param(long long number) : value(std::to_string(number)) {}
    Param(double number) {
        char buffer[32];
        // to_chars writes the shortest text that reads back as the same double. std::to_string
        // would keep six decimals and turn 0.1234567 into 0.123457.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
        value.assign(buffer, end);
    }
    static Param bytes(std::string raw) {
        Param p(std::move(raw));
        p.binary = true;
        return p;
    }
};

// A result that clears itself.
class Rows {
public:
    // Takes ownership of the result. A null one is acceptable: libpq reports it as a fatal error,
    // so ok() is false, and PQclear ignores it.
    Rows(PGresult* r) : m_r(r) {}
    ~Rows() { PQclear(m_r); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool ok() const {
        const ExecStatusType s = PQresultStatus(m_r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    bool violatesUnique() const {
        const char* state = PQresultErrorField(m_r, PG_DIAG_SQLSTATE);
        return state && std::strcmp(state, kUniqueViolation) == 0;
    }
    int count() const { return PQntuples(m_r); }
    // PQcmdTuples gives an empty string when the command has no row count, which atoi reads as 0.
    int changed() const { return std::atoi(PQcmdTuples(m_r)); }
    bool isNull(int row, int column) const { return PQgetisnull(m_r, row, column) != 0; }
    std::string text(int row, int column) const {
        return std::string(PQgetvalue(m_r, row, column), static_cast<size_t>(PQgetlength(m_r, row, column)));
    }
    // Results arrive as text, so numbers are parsed here. A NULL column has empty text and would
    // read as 0.
    long long integer(int row, int column) const { return std::strtoll(PQgetvalue(m_r, row, column), nullptr, 10); }
    double real(int row, int column) const { return std::strtod(PQgetvalue(m_r, row, column), nullptr); }
    std::string error() const { return trimmed(PQresultErrorMessage(m_r)); }

private:
    PGresult* m_r;
};

class PostgresRatingStore final : public RatingStore {
public:
    // Takes over both connections: the pool closes db, and the destructor closes the listener.
    PostgresRatingStore(const std::string& conninfo, PGconn* db, PGconn* listener)
        : m_connections(conninfo, db, kConnections), m_listener(listener) {}
    ~PostgresRatingStore() override { PQfinish(m_listener); }

    // Inserts without looking first, so the UNIQUE constraint decides between two servers creating
    // the same login at once. That case gets its own reason, kLoginTaken.
    vv::Result<long long> createAccount(const std::string& login, const std::string& passwordHash,
                                        const std::string& constParams) override {
        const Rows r = run("INSERT INTO accounts (login, password_hash, const_params) VALUES ($1, $2, $3) RETURNING id",
                           {login, passwordHash, constParams});
        if (r.violatesUnique()) return vv::fail(kLoginTaken);
        if (!r.ok() || r.count() != 1) return vv::fail(r.error());
        return r.integer(0, 0);
    }

    // A failed query gives the same empty answer as an unknown login.
    std::optional<Account> findAccount(const std::string& login) override {
        const Rows r = run("SELECT id, password_hash FROM accounts WHERE login = $1", {login});
        if (!r.ok() || r.count() != 1) return std::nullopt;
        return Account{r.integer(0, 0), login, r.text(0, 1)};
    }

    // Sessions and rides go with the account through ON DELETE CASCADE. False means no such login
    // or a failed query.
    bool deleteAccount(const std::string& login) override {
        const Rows r = run("DELETE FROM accounts WHERE login = $1", {login});
        return r.ok() && r.changed() > 0;
    }

    // Also clears expired sessions of all accounts in the same statement. With now 1000 and idle
    // 300, rows last used before 700 go.
    vv::Result<void> addSession(const std::string& keyHash, long long accountId, long long now, long long idle) override {
        const Rows r = run("WITH stale AS (DELETE FROM sessions WHERE last_used < $4) "
                           "INSERT INTO sessions (key_hash, account_id, last_used) VALUES ($1, $2, $3)",
                           {Param::bytes(keyHash), accountId, now, now - idle});
        if (!r.ok()) return vv::fail(r.error());
        return {};
    }

    // Checks and renews a session in one statement. With now 1000 and idle 300, one last used at
    // 700 is valid and moves to 1000; one at 699 is deleted and gives no account.
    std::optional<long long> sessionAccount(const std::string& keyHash, long long now, long long idle) override {
        // Both parts see the same snapshot: the update spares the row the delete takes.
        const Rows r = run("WITH gone AS (DELETE FROM sessions WHERE key_hash = $1 AND last_used < $3) "
                           "UPDATE sessions SET last_used = $2 WHERE key_hash = $1 AND last_used >= $3 RETURNING account_id",
                           {Param::bytes(keyHash), now, now - idle});
        if (!r.ok() || r.count() != 1) return std::nullopt;
        return r.integer(0, 0);
    }

    vv::Result<void> setParams(long long accountId, const std::string& paramsText) override {
        return change("UPDATE accounts SET params = $2 WHERE id = $1", {accountId, paramsText});
    }

    std::optional<std::string> params(long long accountId) override {
        const Rows r = run("SELECT params FROM accounts WHERE id = $1", {accountId});
        // NULL means no params were ever stored, which differs from a stored empty text.
        if (!r.ok() || r.count() != 1 || r.isNull(0, 0)) return std::nullopt;
        return r.text(0, 0);
    }

    vv::Result<void> setRating(long long accountId, double rating) override {
        return change("UPDATE accounts SET rating = $2 WHERE id = $1", {accountId, rating});
    }

    // Keeps one row per account and road with the best score: 300 after 500 leaves 500.
    vv::Result<void> addVerifiedRide(long long accountId, int road, int score) override {
        return change("INSERT INTO verified_rides (account_id, road, score) VALUES ($1, $2, $3) "
                      "ON CONFLICT (account_id, road) DO UPDATE SET score = GREATEST(verified_rides.score, excluded.score)",
                      {accountId, static_cast<long long>(road), static_cast<long long>(score)});
    }

    vv::Result<long long> addPendingRide(long long accountId, const std::string& recording) override {
        const Rows r = run("INSERT INTO pending_rides (account_id, recording) VALUES ($1, $2) RETURNING id", {accountId, recording});
        if (!r.ok() || r.count() != 1) return vv::fail(r.error());
        return r.integer(0, 0);
    }

    // Oldest id first. A failed query gives an empty list, as it does in top() and ratings().
    std::vector<PendingRide> pendingRides() override {
        const Rows r = run("SELECT p.id, p.account_id, a.login, p.recording FROM pending_rides p "
                           "JOIN accounts a ON a.id = p.account_id ORDER BY p.id", {});
        std::vector<PendingRide> out;
        for (int i = 0; r.ok() && i < r.count(); ++i) out.push_back({r.integer(i, 0), r.integer(i, 1), r.text(i, 2), r.text(i, 3)});
        return out;
    }

    vv::Result<void> removePendingRide(long long id) override { return change("DELETE FROM pending_rides WHERE id = $1", {id}); }

    // The place is the row's position, counted from 1. Equal ratings are ordered by lower id, and
    // entryOf() must use the same rule or the two would disagree. PostgreSQL writes a true boolean
    // as "t".
    std::vector<RankEntry> top(int count) override {
        const Rows r = run("SELECT a.login, a.rating, a.const_params, " VERIFIED_SQL " FROM accounts a ORDER BY a.rating DESC, a.id LIMIT $1",
                           {static_cast<long long>(count)});
        std::vector<RankEntry> out;
        for (int i = 0; r.ok() && i < r.count(); ++i)
            out.push_back({r.text(i, 0), static_cast<long long>(i) + 1, r.real(i, 1), r.text(i, 2), r.text(i, 3) == "t"});
        return out;
    }

    // The place is the number of accounts ahead, plus one. With ratings 90 (id 1), 80 (id 2) and
    // 80 (id 5), account 5 has two ahead and is third.
    std::optional<RankEntry> entryOf(long long accountId) override {
        const Rows r = run("SELECT a.login, a.rating, a.const_params, (SELECT COUNT(*) FROM accounts b WHERE b.rating > a.rating "
                           "OR (b.rating = a.rating AND b.id < a.id)) + 1, " VERIFIED_SQL " FROM accounts a WHERE a.id = $1",
                           {accountId});
        if (!r.ok() || r.count() != 1) return std::nullopt;
        return RankEntry{r.text(0, 0), r.integer(0, 3), r.real(0, 1), r.text(0, 2), r.text(0, 4) == "t"};
    }

    std::optional<RankEntry> account(long long accountId) override {
        const Rows r = run("SELECT a.login, a.rating, a.const_params, " VERIFIED_SQL " FROM accounts a WHERE a.id = $1", {accountId});
        if (!r.ok() || r.count() != 1) return std::nullopt;
        // Place 0 stands for not computed; this spares the count that entryOf() makes.
        return RankEntry{r.text(0, 0), 0, r.real(0, 1), r.text(0, 2), r.text(0, 3) == "t"};
    }

    std::vector<std::pair<long long, double>> ratings() override {
        const Rows r = run("SELECT id, rating FROM accounts", {});
        std::vector<std::pair<long long, double>> out;
        for (int i = 0; r.ok() && i < r.count(); ++i) out.emplace_back(r.integer(i, 0), r.real(i, 1));
        return out;
    }

    // No value tells the caller to reread all ratings, while an empty list means nothing changed.
    // Notices do not say who caused them, so this store's own changes are reported too.
    std::optional<std::vector<RatingChange>> changesElsewhere() override {
        // Two threads must not use one libpq connection at once, and the listener is outside the
        // pool that would prevent it.
        std::lock_guard lock(m_listening);
        if (PQstatus(m_listener) != CONNECTION_OK || !PQconsumeInput(m_listener)) {
            // Whatever was said while the line was down is lost: start over from the table.
            PQreset(m_listener);
            (void)Rows(PQexec(m_listener, kListen));
            // LISTEN belongs to the session, so it was issued again after the reset. Doing that
            // before returning means a change made during the caller's reread is announced.
            return std::nullopt;
        }
        // Only which accounts changed: a notice may come after this store's own later change
        // to the same account, so the rating is read as it stands now.
        std::set<long long> touched;
        bool understood = true;
        // Returns only notices already read by PQconsumeInput, so it does not wait. The loop
        // drains them all even after one it cannot parse, since each must be freed.
        while (PGnotify* note = PQnotifies(m_listener)) {
            char* end = nullptr;
            errno = 0;
            const long long id = std::strtoll(note->extra, &end, 10);
            understood = understood && errno == 0 && end != note->extra && *end == '\0';
            touched.insert(id);
            PQfreemem(note);
        }
        if (!understood) return std::nullopt;
        std::vector<RatingChange> changes;
        if (touched.empty()) return changes;
        // Builds an array literal such as "{3,7}", so one bound parameter carries any number of
        // ids. The size is above 1 once an id has been added, and then a comma is due.
        std::string ids = "{";
        for (const long long id : touched) ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
        const Rows r = run("SELECT id, rating FROM accounts WHERE id = ANY($1::bigint[])", {ids + "}"});
        if (!r.ok()) return std::nullopt;
        std::map<long long, double> now;
        for (int i = 0; i < r.count(); ++i) now[r.integer(i, 0)] = r.real(i, 1);
        for (const long long id : touched) {
            const auto it = now.find(id);
            // An id with no row belongs to a deleted account and is reported without a rating.
            changes.push_back({id, it == now.end() ? std::nullopt : std::optional<double>(it->second)});
        }
        return changes;
    }

private:
    // Every value goes as a bound parameter.
    PGresult* run(const char* sql, const std::vector<Param>& params) {
        // The lease ends when run() returns. The result stays usable after that, since a PGresult
        // does not depend on its connection.
        const auto db = m_connections.take();
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const Param& p : params) {
            // These pointers refer into params, which outlives the call. Lengths matter only for
            // binary values, which may hold zero bytes.
            values.push_back(p.value.c_str());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        // The null type list leaves the parameter types to the server; the last 0 asks for text
        // results.
        return PQexecParams(db.get(), sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                            formats.data(), 0);
    }

    // For statements without rows to read. Matching no row still counts as success, so setRating()
    // on a missing account reports no error.
    vv::Result<void> change(const char* sql, const std::vector<Param>& params) {
        const Rows r = run(sql, params);
        if (!r.ok()) return vv::fail(r.error());
        return {};
    }

    PostgresConnections m_connections;
    std::mutex m_listening;
    // Kept out of the pool because notices reach only the session that issued LISTEN. Guarded by
    // m_listening.
    PGconn* m_listener;
};

} // namespace

// Until the store exists, each failure path must close the connections opened so far; PQfinish
// accepts null. The reason is copied out first because closing frees libpq's message.
vv::Result<std::unique_ptr<RatingStore>> openPostgresStore(const std::string& conninfo) {
    PGconn* db = PQconnectdb(conninfo.c_str());
    if (!db || PQstatus(db) != CONNECTION_OK) {
        // libpq's message names the host and database, never the password.
        const std::string why = db ? trimmed(PQerrorMessage(db)) : "out of memory";
        PQfinish(db);
        return vv::fail("cannot connect to PostgreSQL: " + why);
    }
    // PQexec runs the whole script as one transaction, so a failing statement leaves none of it
    // behind.
    const Rows schema(PQexec(db, kSchema));
    if (!schema.ok()) {
        const std::string why = schema.error();
        PQfinish(db);
        return vv::fail("cannot use the PostgreSQL database as a rating store: " + why);
    }
    PGconn* listener = PQconnectdb(conninfo.c_str());
    if (!listener || PQstatus(listener) != CONNECTION_OK || !Rows(PQexec(listener, kListen)).ok()) {
        const std::string why = listener ? trimmed(PQerrorMessage(listener)) : "out of memory";
        PQfinish(listener);
        PQfinish(db);
        return vv::fail("cannot listen for rating changes in PostgreSQL: " + why);
    }
    // From here the store owns both connections and is already listening, so changes committed
    // after this point are announced to it.
    return std::unique_ptr<RatingStore>(new PostgresRatingStore(conninfo, db, listener));
}

} // namespace velvane::rating
