/*
 * Runs the catalogue's SQL on an SQLite file and makes the writers of this process queue.
 * openSqlite opens the file, sets its waiting time and journal, and hands out an object that owns
 * the handle. beginWrite takes a process-wide mutex before the database's write lock, and commit
 * or rollback gives it back, so one transaction's calls belong on one thread.
 */
#include <sqlite3.h>

#include <mutex>

#include "server/levelpool/Sql.h"

namespace velvane::levelpool {
namespace {

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    ~SqliteConnection() override { sqlite3_close(m_db); }

    vv::Result<void> script(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
        std::string reason = error ? error : sqlite3_errmsg(m_db);
        sqlite3_free(error);
        return vv::fail("sqlite: " + reason);
    }

    vv::Result<std::vector<SqlRow>> query(const std::string& sql, const std::vector<std::string>& params) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return vv::fail(std::string("sqlite: ") + sqlite3_errmsg(m_db));
        for (size_t i = 0; i < params.size(); ++i) {
            // "$1" is a named parameter in SQLite, so its index is looked up; 0 means the
            // statement does not use it, and the value is skipped.
            const int index = sqlite3_bind_parameter_index(stmt, ("$" + std::to_string(i + 1)).c_str());
            if (index > 0)
                sqlite3_bind_text(stmt, index, params[i].data(), static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
        }
        std::vector<SqlRow> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The text is fetched before its byte count, since the fetch may convert the value
                // and change the count.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return vv::fail(std::string("sqlite: ") + sqlite3_errmsg(m_db));
        return rows;
    }

    vv::Result<void> beginWrite() override {
        std::unique_lock turn(writers());
        auto ok = script("BEGIN IMMEDIATE");
        // On success the turn outlives this call; on failure the local lock releases it on return.
        if (ok) m_turn = std::move(turn);
        return ok;
    }
    vv::Result<void> commit() override {
        auto ok = script("COMMIT");
        // A failed COMMIT keeps the turn, so the caller must still call rollback.
        if (ok && m_turn.owns_lock()) m_turn.unlock();
        return ok;
    }
    void rollback() override {
        (void)script("ROLLBACK");
        if (m_turn.owns_lock()) m_turn.unlock();
    }

private:
    // One mutex for all connections, whichever file they have open.
    static std::mutex& writers() {
        static std::mutex turns;
        return turns;
    }

    sqlite3* m_db;
    std::unique_lock<std::mutex> m_turn;
};

} // namespace

vv::Result<std::unique_ptr<SqlConnection>> openSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return vv::fail(path + ": cannot open: " + reason);
    }
    sqlite3_busy_timeout(db, 10'000);
    auto connection = std::make_unique<SqliteConnection>(db);
    if (auto ok = connection->script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"); !ok)
        return vv::fail(path + ": " + ok.reason());
    return std::unique_ptr<SqlConnection>(std::move(connection));
}

} // namespace velvane::levelpool
